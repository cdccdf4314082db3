// Event records delivered to display objects and engine listeners.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Value.h"

namespace eng {

class DisplayObject;

// A named event with fields, dispatched by a component on itself.
struct Event {
  std::string name;
  Value fields;  // an object; `fields["name"]` is not required
  DisplayObject* target = nullptr;

  Event() = default;
  explicit Event(std::string n, Value f = Value::object()) : name(std::move(n)), fields(std::move(f)) {}
  const Value& operator[](const std::string& key) const { return fields[key]; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;            // content units
  float xStart = 0, yStart = 0;  // where the touch began
  double timeMs = 0;
  int id = 0;
  DisplayObject* target = nullptr;  // the object this delivery is for
};

struct TapEvent {
  float x = 0, y = 0;
  int numTaps = 1;
  DisplayObject* target = nullptr;
};

enum class KeyPhase { Down, Up };

struct KeyEvent {
  std::string keyName;  // "back", "volumeUp", "volumeDown", or SDL's name for others
  KeyPhase phase = KeyPhase::Down;
};

enum class SystemEventType { Suspend, Resume, Start, Exit };

struct SystemEvent {
  SystemEventType type = SystemEventType::Resume;
};

struct FrameEvent {
  double timeMs = 0;  // ms since the engine started, the same clock as Clock::nowMs
};

enum class SpritePhase { Began, Next, Loop, Ended };

struct SpriteEvent {
  SpritePhase phase = SpritePhase::Began;
};

}  // namespace eng

// Showing frames: the changed rectangles put into an X11 window under software GL, whole swaps elsewhere.
#include "engine/app/Presenter.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/render/GlContext.h"

#if defined(GAME_X11_PUT)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

namespace eng {

#if defined(GAME_X11_PUT)

namespace {
// X errors while shared memory is attached: a remote or refusing server fails the attach, which must not
// end the program (Xlib's own handler does).
bool g_xFailed = false;
int noteXError(Display*, XErrorEvent*) {
  g_xFailed = true;
  return 0;
}
}  // namespace

struct Presenter::X {
  Display* display = nullptr;
  ::Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  bool shmAvailable = false;
  bool bgra = false;  // GL reads pixels in the window's byte order
  // The image of the whole frame the rectangles are put from, `w` x `h`.
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
  bool shared = false;
  std::vector<char> plain;  // the image's pixels when not shared
  int w = 0, h = 0;

  ~X() {
    drop();
    if (gc) XFreeGC(display, gc);
  }

  void drop() {
    if (!image) return;
    if (shared) {
      XShmDetach(display, &shm);
      XSync(display, False);
      shmdt(shm.shmaddr);
    }
    image->data = nullptr;  // ours, not Xlib's to free
    XDestroyImage(image);
    image = nullptr;
    shared = false;
    w = h = 0;
  }

  bool attach(int width, int height) {
    image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &shm,
                            static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image) return false;
    const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height);
    shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shm.shmid < 0) {
      XDestroyImage(image);
      image = nullptr;
      return false;
    }
    shm.shmaddr = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    if (shm.shmaddr == reinterpret_cast<char*>(-1)) {
      shmctl(shm.shmid, IPC_RMID, nullptr);
      XDestroyImage(image);
      image = nullptr;
      return false;
    }
    shm.readOnly = False;
    image->data = shm.shmaddr;
    g_xFailed = false;
    XSync(display, False);
    auto* old = XSetErrorHandler(noteXError);
    const bool attached = XShmAttach(display, &shm) && (XSync(display, False), !g_xFailed);
    XSetErrorHandler(old);
    // The segment goes once both sides let go of it.
    shmctl(shm.shmid, IPC_RMID, nullptr);
    if (!attached) {
      shmdt(shm.shmaddr);
      image->data = nullptr;
      XDestroyImage(image);
      image = nullptr;
      return false;
    }
    shared = true;
    return true;
  }

  // An image of the frame's size: shared with the server when it can be, else sent with each put.
  bool ensure(int width, int height) {
    if (image && w == width && h == height) return true;
    drop();
    if (!(shmAvailable && attach(width, height))) {
      shmAvailable = false;
      image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                           static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
      if (!image) return false;
      plain.assign(static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height), 0);
      image->data = plain.data();
    }
    w = width, h = height;
    return true;
  }
};

Presenter::Presenter(SDL_Window* window) : window_(window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // Only a driver that draws in software shows its frames by putting pixels into the window itself; a
  // GPU's swap is cheap and its window may be flipped, so it keeps swapping.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string name = renderer ? renderer : "";
  if (name.find("llvmpipe") == std::string::npos && name.find("softpipe") == std::string::npos) return;
  auto x = std::make_unique<X>();
  x->display = info.info.x11.display;
  x->window = info.info.x11.window;
  XWindowAttributes a;
  if (!XGetWindowAttributes(x->display, x->window, &a) || !a.visual) return;
  // 32-bit pixels, blue in the lowest byte: the layout of every common true- or direct-colour visual (Xvfb's
  // GL visual is a direct-colour one); the driver puts its own frames into the window in that layout.
  XVisualInfo want;
  want.visualid = XVisualIDFromVisual(a.visual);
  int n = 0;
  XVisualInfo* vi = XGetVisualInfo(x->display, VisualIDMask, &want, &n);
  const bool layout = vi && n > 0 && (vi->c_class == TrueColor || vi->c_class == DirectColor) &&
                      vi->red_mask == 0xff0000 && vi->green_mask == 0xff00 && vi->blue_mask == 0xff;
  if (vi) XFree(vi);
  if (!layout || (a.depth != 24 && a.depth != 32) || ImageByteOrder(x->display) != LSBFirst) return;
  x->visual = a.visual;
  x->depth = a.depth;
  x->shmAvailable = XShmQueryExtension(x->display) == True;
  x->gc = XCreateGC(x->display, x->window, 0, nullptr);
  if (!x->gc) return;
  x->bgra = GlContext::hasExtension("GL_EXT_read_format_bgra");
  x_ = std::move(x);
}

Presenter::~Presenter() = default;

void Presenter::sizeChanged() {
  // Mesa's software driver takes the window's size for its back buffer only after a swap: one swap, of
  // what the buffer holds, and the next frame (drawn whole) is drawn at the new size.
  if (x_) SDL_GL_SwapWindow(window_);
}

void Presenter::put(const PixelRect& rect, int w, int h) {
  const PixelRect r = rect.intersected({0, 0, w, h});
  if (r.empty()) return;
  const size_t rowBytes = static_cast<size_t>(r.w) * 4;
  rows_.resize(rowBytes * static_cast<size_t>(r.h));
  // GL counts rows from the bottom; the window from the top.
  constexpr GLenum kBgra = 0x80E1;  // GL_BGRA_EXT
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(r.x, h - (r.y + r.h), r.w, r.h, x_->bgra ? kBgra : GL_RGBA, GL_UNSIGNED_BYTE, rows_.data());
  XImage* im = x_->image;
  for (int i = 0; i < r.h; ++i) {
    const uint8_t* src = rows_.data() + static_cast<size_t>(r.h - 1 - i) * rowBytes;
    auto* dst = reinterpret_cast<uint8_t*>(im->data) + static_cast<size_t>(r.y + i) * im->bytes_per_line +
                static_cast<size_t>(r.x) * 4;
    if (x_->bgra) {
      std::memcpy(dst, src, rowBytes);
    } else {
      for (int p = 0; p < r.w; ++p, src += 4, dst += 4) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
        dst[3] = src[3];
      }
    }
  }
  if (x_->shared)
    XShmPutImage(x_->display, x_->window, x_->gc, im, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                 static_cast<unsigned>(r.h), False);
  else
    XPutImage(x_->display, x_->window, x_->gc, im, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
              static_cast<unsigned>(r.h));
  ++rectsPut_;
  pixelsPut_ += static_cast<uint64_t>(r.area());
}

void Presenter::present(const FrameDamage& damage, int w, int h) {
  if (damage.none()) return;
  if (!x_) {
    SDL_GL_SwapWindow(window_);
    return;
  }
  if (damage.full) {
    // A whole frame is put into the window by the driver itself, from its own buffer; the buffer keeps
    // its pixels while the window keeps its size.
    SDL_GL_SwapWindow(window_);
    return;
  }
  if (w <= 0 || h <= 0 || !x_->ensure(w, h)) return;
  // From the back buffer. The driver clips a read to the buffer it has, whatever size the window has by
  // now.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  for (const PixelRect& r : damage.rects) put(r, w, h);
  // The server has taken the pixels before the next frame writes the shared image again.
  if (x_->shared)
    XSync(x_->display, False);
  else
    XFlush(x_->display);
}

#else

struct Presenter::X {};

Presenter::Presenter(SDL_Window* window) : window_(window) {}
Presenter::~Presenter() = default;
void Presenter::put(const PixelRect&, int, int) {}
void Presenter::sizeChanged() {}

void Presenter::present(const FrameDamage& damage, int, int) {
  if (!damage.none()) SDL_GL_SwapWindow(window_);
}

#endif

}  // namespace eng

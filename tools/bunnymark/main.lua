-- The sprite scene, as the engine's bench runs it (`engine_bench --bunnymark=N`): N sprites of one 32 x 32
-- disc picture moving at up to 240 pixels a second each way, bouncing off the edges of the window, drawn
-- back to back with vsync off. Run as `love tools/bunnymark N [FRAMES [REPORT]]`.
--
-- Every REPORT frames (60 by default) it prints one line, flushed at once, so a program outside can count
-- frames and read the threads' clocks between two lines:
--   bunnymark sprites=N frames=F wall_ms=W
-- After FRAMES frames (0: never) it quits.
local W, H, SIZE = 1280, 720, 32
local n, frames, report = 10000, 0, 60
local xs, ys, vxs, vys = {}, {}, {}, {}
local disc
local frame, startWall = 0, 0

function love.load(args)
  n = tonumber(args[1]) or n
  frames = tonumber(args[2]) or frames
  report = tonumber(args[3]) or report
  -- A disc with a one-pixel soft edge, the colour of the engine's.
  local d = love.image.newImageData(SIZE, SIZE)
  d:mapPixel(function(x, y)
    local dx, dy = x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2
    local edge = SIZE / 2 - math.sqrt(dx * dx + dy * dy)
    local a = edge >= 1 and 1 or (edge <= 0 and 0 or edge)
    return 250 / 255, 170 / 255, 60 / 255, a
  end)
  disc = love.graphics.newImage(d)
  love.math.setRandomSeed(12345)
  local r = love.math.random
  for i = 1, n do
    xs[i] = SIZE / 2 + r() * (W - SIZE)
    ys[i] = SIZE / 2 + r() * (H - SIZE)
    vxs[i] = r() * 480 - 240
    vys[i] = r() * 480 - 240
  end
end

function love.update(dt)
  -- `frame` frames have been shown; the first one (the picture's upload) is not counted.
  if frame == 1 then
    startWall = love.timer.getTime()
    io.write(string.format("bunnymark sprites=%d frames=0 wall_ms=0\n", n))
    io.flush()
  elseif frame > 1 and (frame - 1) % report == 0 then
    io.write(string.format("bunnymark sprites=%d frames=%d wall_ms=%.3f\n", n, frame - 1,
                           (love.timer.getTime() - startWall) * 1000))
    io.flush()
  end
  if frames > 0 and frame - 1 >= frames then
    love.event.quit()
    return
  end
  frame = frame + 1
  dt = math.min(dt, 0.05)
  local lo, hiX, hiY = SIZE / 2, W - SIZE / 2, H - SIZE / 2
  for i = 1, n do
    local x, y = xs[i] + vxs[i] * dt, ys[i] + vys[i] * dt
    if x < lo then x = lo; vxs[i] = -vxs[i] end
    if x > hiX then x = hiX; vxs[i] = -vxs[i] end
    if y < lo then y = lo; vys[i] = -vys[i] end
    if y > hiY then y = hiY; vys[i] = -vys[i] end
    xs[i], ys[i] = x, y
  end
end

function love.draw()
  local draw = love.graphics.draw
  for i = 1, n do
    draw(disc, xs[i], ys[i], 0, 1, 1, SIZE / 2, SIZE / 2)
  end
end

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/frame_period.h"
#include "app/slider_settings.h"
#include "math3d/matrix4.h"
#include "math3d/vector4.h"
#include "math3d/wireframe.h"
#include "physics/physics_world.h"
#include "widgets/drag_moves.h"

namespace termflag {

// What the program shows, in view space (scene_view.h: x to the right, y upwards, z away from the
// viewer, in the units of the grid the scene was drawn for): the wireframe ball, the pole standing
// on it, and the cloth flag hanging from the pole, simulated where it is drawn. Drags turn the view
// and move the ball; once a pass Advance brings everything to the pass's place and time, or, while
// the simulation is paused, Hold to its place alone.
class Scene {
 public:
  // A pass advances the flag by this many sub-steps, a frame period in all.
  static constexpr int32_t kSubStepCount = 60;
  static constexpr double kSubStepLength = kFramePeriodSeconds / kSubStepCount;

  // The ball's centre starts at view (ballX, ballY), the view unturned; the flag is made by the
  // first Advance, where the pole then stands.
  Scene(double ballX, double ballY);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Each cell a drag moves turns the view by 0.1 radian: a vertical movement about X, a horizontal
  // one about Z.
  void Turn(const DragMoves& moves);
  // The ball follows a drag: each cell the pointer moves is 1 / scale units of view space.
  void MoveBall(const DragMoves& moves, double scale);
  // One pass: the ball and the pole in view space, the pole's attachment points, the flag made on
  // the first pass, the settings given to its world, the gusts' directions for the pass, and 60
  // sub-steps with the flag's pole-side edge moved along with the pole.
  void Advance(const SliderSettings& settings);
  // A pass while the simulation is paused, and the first part of every other: the ball, the pole
  // and the flag's attachment points in view space, and the flag made if there is none; the flag's
  // world does not step and no time passes. The next Advance moves the flag's pole-side edge from
  // where the last Advance left it to the pole.
  void Hold();
  // Everything as the scene was made: the ball where it started, the view unturned, no time
  // passed, and no flag until the next pass makes one anew.
  void Reset();

  double BallX() const { return ballX; }
  double BallY() const { return ballY; }
  double AngleX() const { return angleX; }
  double AngleZ() const { return angleZ; }
  double SimulationTime() const { return simulationTime; }

  // The pass's segments as pairs of points, for drawing: the ball's 54 and the pole's one.
  const std::vector<Vector4>& BallSegments() const { return ball.LastTransformedPoints(); }
  const std::vector<Vector4>& PoleSegments() const { return pole.LastTransformedPoints(); }
  // The flag's springs where its particles are now; none before the first Advance.
  const std::vector<Vector4>& FlagSegments();

  // The flag's world: null before the first Advance.
  const PhysicsWorld* Flag() const { return flag ? &*flag : nullptr; }
  // The test seam: tests and benchmarks disturb the flag's world through it.
  PhysicsWorld* FlagForTesting() { return flag ? &*flag : nullptr; }

 private:
  void TransformBallAndPole();
  void TakeAttachmentPoints();

  // Every use of the flag's world is in these.
  void MakeFlag();
  void ApplySettings(const SliderSettings& settings);
  void SetTurbulenceAngles();
  void RunSubSteps();

  Wireframe ball;
  Wireframe pole;  // point 0 its foot, point 1 its top
  double angleX = 0.0;
  double angleZ = 0.0;
  double ballX;
  double ballY;
  double startX;
  double startY;
  // Whether a drag may have turned the view or moved the ball since the ball and the pole were
  // last brought into view space. While none has, their points there stay as they are, to the
  // bit, and an idle pass spends nothing on them.
  bool viewMoved = true;
  // Where the flag is fastened to the pole this pass and the last.
  Vector4 flagTop;
  Vector4 flagBottom;
  Vector4 lastTop;
  Vector4 lastBottom;
  double simulationTime = 0.0;
  std::optional<PhysicsWorld> flag;
  // What FlagSegments gives before there is a flag.
  std::vector<Vector4> noSegments;
};

}  // namespace termflag

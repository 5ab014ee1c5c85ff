// The small level behaviours: the decor button pair, the fly-over, the track
// bones, the truck skin, and the back key.

#include "RunFixture.h"

#include <cmath>

#include "core/stores/SettingsStore.h"
#include "platform/device.h"
#include "platform/render.h"
#include "run/ChangeActiveGOs.h"
#include "run/ChooseTruckSkin.h"
#include "run/PresentionLevelController.h"
#include "run/QuitOnEscapeOrBack.h"
#include "run/TrackController.h"

namespace {

// The key stays down through the given number of frames, and one more frame runs after the
// release. Code that reads keys per frame thus sees both the press and the release, and no held
// key is left behind.
void PressFor(KeyCode key, int frames = 1) {
  Input::SetKey(key, true);
  Engine::StepFrames(frames);
  Input::SetKey(key, false);
  Engine::StepFrames(1);
}

// The pair keeps a record of which of its GOs were active and restores from that. One object
// starts shown and one hidden, so a plain "switch everything on" would fail here.
TEST_F(RunFixture, DecorPairHidesAllAndShowsOnlyWhatWasShownAtInit) {
  auto* pair = GameObject::Create("Decor")->AddComponent<ChangeActiveGOs>();
  GameObject* rock = GameObject::Create("Rock");
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  pair->GOs = {rock, hidden};
  pair->btnHide = GameObject::Create("Hide");
  pair->btnView = GameObject::Create("View");
  pair->show = true;
  {
    // Before Init there is nothing recorded to show: logged, nothing restored.
    LogCapture log;
    pair->ChangeActive(true);
    EXPECT_TRUE(log.Contains("before recording", LogLevel::Warning));
    EXPECT_FALSE(hidden->ActiveSelf());
  }
  Engine::StepFrames(1);
  EXPECT_FALSE(pair->btnHide->ActiveSelf());  // until Init has recorded
  // The recording comes some time after the first frame. 0.2 s is long enough for it, and btnHide
  // turning on is the sign that it has happened.
  Engine::RunSeconds(0.2);
  EXPECT_TRUE(pair->btnHide->ActiveSelf());
  pair->ChangeActive(false);
  EXPECT_FALSE(rock->ActiveSelf());
  EXPECT_FALSE(pair->btnHide->ActiveSelf());
  EXPECT_TRUE(pair->btnView->ActiveSelf());
  pair->ChangeActive(true);
  EXPECT_TRUE(rock->ActiveSelf());
  EXPECT_FALSE(hidden->ActiveSelf());
  EXPECT_TRUE(pair->btnHide->ActiveSelf());
  EXPECT_FALSE(pair->btnView->ActiveSelf());
}

// The cases share one stored key, so their order matters: the first finds no key, plays and stores
// 1; the second finds the 1 and skips; the third finds it too but plays because it is forced.
TEST_F(RunFixture, FlyOverPlaysOncePerSceneUnlessForcedAndHandsOverTheMainCamera) {
  SettingsStore::DeleteAll();
  const std::string key = PresentionLevelController::Key(SceneManager::GetActiveScene().name);
  struct Case {
    bool force;
    bool plays;
  } cases[] = {{false, true}, {false, false}, {true, true}};
  for (const Case& c : cases) {
    GameObject* camMain = GameObject::Create("Main Camera");
    camMain->AddComponent<Camera>();
    GameObject* canvas = GameObject::Create("LevelUI");
    GameObject* flyCam = GameObject::Create("FlyOver");
    flyCam->SetActive(false);
    auto* fly = GameObject::Create("Presentation")->AddComponent<PresentionLevelController>();
    fly->camMain = camMain;
    fly->canvas = canvas;
    fly->camPresentation = flyCam;
    fly->force = c.force;
    // Cleared on each turn so that a camera found here after the frame can only come from this
    // fly-over. The skipped case would otherwise still see the camera of the first.
    level->cam = nullptr;
    Engine::StepFrames(1);
    EXPECT_EQ(fly->presentation, c.plays) << c.force;
    EXPECT_EQ(canvas->ActiveSelf(), !c.plays);
    EXPECT_EQ(flyCam->ActiveSelf(), c.plays);
    EXPECT_EQ(level->cam.Get() != nullptr, c.plays);
    EXPECT_EQ(SettingsStore::GetInt(key), 1);
    // Just past the end of a fly-over. The skipped case must show the same end state, which it has
    // had since its first frame.
    Engine::RunSeconds(15.1);
    EXPECT_FALSE(fly->presentation);
    EXPECT_TRUE(canvas->ActiveSelf());
    EXPECT_TRUE(camMain->ActiveSelf());
    EXPECT_FALSE(flyCam->ActiveSelf());
    for (GameObject* g : {camMain, canvas, flyCam, fly->gameObject}) Object::Destroy(g);
    // Lets the destruction take effect before the next case creates objects with the same names.
    Engine::StepFrames(1);
  }
  SettingsStore::DeleteAll();
}

// The first frame stores each bone's height over its wheel in i: 0.9 - 0.5 = 0.4. Later frames
// write only the bone's y: with the wheel at 0.8 that is 0.8 + 0.4 = 1.2, while x and z keep their
// own values.
TEST_F(RunFixture, TrackBonesKeepTheirHeightAboveTheirWheels) {
  auto* tracks = GameObject::Create("Tractor")->AddComponent<TrackController>();
  GameObject* wheel = GameObject::Create("Wheel");
  GameObject* bone = GameObject::Create("Bone");
  wheel->transform->SetPosition(Vector3{1, 0.5f, 0});
  bone->transform->SetPosition(Vector3{1.1f, 0.9f, 0.3f});
  tracks->tracks.push_back(TracksBoons{"front", bone->transform, wheel->transform});
  Engine::StepFrames(1);
  EXPECT_NEAR(tracks->tracks[0].i, 0.4f, 1e-5f);
  wheel->transform->SetPosition(Vector3{1, 0.8f, 0});
  Engine::StepFrames(1);
  EXPECT_NEAR(bone->transform->Position().y, 1.2f, 1e-5f);
  EXPECT_NEAR(bone->transform->Position().x, 1.1f, 1e-5f);
  EXPECT_NEAR(bone->transform->Position().z, 0.3f, 1e-5f);
}

TEST_F(RunFixture, TruckWearsItsEighthSkin) {
  auto* skin = GameObject::Create("HaulTruck")->AddComponent<ChooseTruckSkin>();
  GameObject* mesh = GameObject::Create("Body");
  auto* renderer = mesh->AddComponent<Renderer>();
  renderer->materialName = "truck_skin_1";
  skin->TruckMesh = mesh;
  skin->tMat1 = "truck_skin_1";
  skin->tMat8 = "truck_skin_8";
  Engine::StepFrames(1);
  EXPECT_EQ(renderer->materialName, "truck_skin_8");
}

TEST_F(RunFixture, TheBackKeyQuits) {
  // Escape (the phone's back key) asks the device to quit.
  GameObject::Create("Quit")->AddComponent<QuitOnEscapeOrBack>();
  // Empties the request list, so the single entry expected below can only belong to this key
  // press.
  Device::ClearRequests();
  PressFor(KeyCode::Escape);
  ASSERT_EQ(Device::Requests().size(), 1u);
  EXPECT_EQ(Device::Requests()[0].kind, DeviceRequest::Kind::Quit);
}

}  // namespace

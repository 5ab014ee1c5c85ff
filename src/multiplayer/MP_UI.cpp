/*
 * Runs the race screen, partly by polling and partly on request. Update reads the race controller
 * and the scene registry for the progress bars, the nitro button and the needle; windows, digits,
 * places, times and rewards change when their methods are called. openWindow also switches the
 * controller's waiting state, so a window shown around it would leave that state behind. Emojis
 * and the advert panel are hidden by delayed calls, made by the names registered in the
 * constructor. Widgets left unset are skipped.
 */
#include "multiplayer/MP_UI.h"

#include "core/AllData.h"
#include "core/CraftData.h"
#include "core/EmojiData.h"
#include "core/EmojiInfo.h"
#include "core/PlayerInfo.h"
#include "multiplayer/MP_Car.h"
#include "multiplayer/MP_Checkpoint.h"
#include "multiplayer/MP_Controller.h"
#include "multiplayer/MP_Events.h"
#include "multiplayer/MP_Nitro.h"
#include "multiplayer/MP_Scene.h"
#include "online/PlayfabController.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/rooms.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "run/PedalButton.h"

#include <cmath>
#include <string>

namespace {
void Show(GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
float LaneStartX() {
  const MP_Scene* scene = MP_Scene::instance;
  return scene && scene->respawn_my ? scene->respawn_my->Position().x : 0.0f;
}
// The length of the race along x; 0 (logged once by the screen's start) when the
// finish is not ahead of the start.
float RaceLength() {
  // A start at x 50 and a finish at x 950 give 900. A missing scene, start or finish gives 0 as
  // well, which callers take as no usable track.
  const MP_Scene* scene = MP_Scene::instance;
  if (!scene || !scene->finish || !scene->respawn_my) return 0;
  const float length = scene->finish->Position().x - scene->respawn_my->Position().x;
  return length > 0 ? length : 0;
}
// Matching is by object name, so a name that no item carries hides the whole list.
void ShowNamed(const std::vector<Ref<Image>>& list, const std::string& name) {
  for (const auto& item : list)
    if (item) item->gameObject->SetActive(item->gameObject->name == name);
}
void HideAll(const std::vector<Ref<Image>>& list) {
  for (const auto& item : list)
    if (item) item->gameObject->SetActive(false);
}
}  // namespace

MP_UI::MP_UI() {
  instance = this;
  // These strings must stay equal to those given to Invoke and CancelInvoke below, which find the
  // methods by them.
  RegisterMethod("PanelOff", [this] { PanelOff(); });
  RegisterMethod("HideSmilesMy", [this] { HideSmilesMy(); });
  RegisterMethod("HideSmilesEnemy", [this] { HideSmilesEnemy(); });
}

MP_UI::~MP_UI() {
  if (instance.Get() == this) instance = nullptr;
}

void MP_UI::Describe(FieldVisitor& f) {
  f("ArrowSpeed", ArrowSpeed);
  f("slider_My", slider_My);
  f("slider_Enemy", slider_Enemy);
  f("sliderCheckpoints", sliderCheckpoints);
  f("btn_Nitro", btn_Nitro);
  f("txt_Nitro", txt_Nitro);
  f("txt_currNitroApply", txt_currNitroApply);
  f("progress_Nitro", progress_Nitro);
  f("smiles_Menu", smiles_Menu);
  f("smiles_My", smiles_My);
  f("smiles_Enemy", smiles_Enemy);
  f("go_hud", go_hud);
  f("go_wait", go_wait);
  f("go_lobby", go_lobby);
  f("go_result", go_result);
  f("go_resultReward", go_resultReward);
  f("go_resultCraft", go_resultCraft);
  f("go_loading", go_loading);
  f("txt_lobby_timer", txt_lobby_timer);
  f("txt_result_timerMy", txt_result_timerMy);
  f("txt_result_timerEnemy", txt_result_timerEnemy);
  f("txt_result_placeMy", txt_result_placeMy);
  f("txt_result_placeEnemy", txt_result_placeEnemy);
  f("txt_result_rewardMoney", txt_result_rewardMoney);
  f("txt_result_rewardGold", txt_result_rewardGold);
  f("go_Timer", go_Timer);
  f("go_TimerNum", go_TimerNum);
  f("go_TimerRespawn", go_TimerRespawn);
  f("go_TimerNumRespawn", go_TimerNumRespawn);
  f("rewardedBlock", rewardedBlock);
  f("listPlace", listPlace);
  f("btn_ResultAD", btn_ResultAD);
  f("img_Craft", img_Craft);
  f("txt_Craft", txt_Craft);
  f("avatar_My", avatar_My);
  f("avatar_Enemy", avatar_Enemy);
  f("username_My", username_My);
  f("username_Enemy", username_Enemy);
  f("alertDisconnect", alertDisconnect);
}

void MP_UI::Start() {
  const float length = RaceLength();
  if (MP_Scene::instance && length <= 0)
    Log::Error("MP_UI: the map's finish is not ahead of the own lane's start; the progress bars stay at 0");
  for (Slider* bar : {slider_My.Get(), slider_Enemy.Get()}) {
    if (!bar) continue;
    bar->minValue = 0;
    // The bars run in world units from the start, so Update can write a car's distance without
    // scaling it.
    bar->maxValue = length;
    bar->SetValueWithoutNotify(0);
  }
  HideAll(smiles_My);
  HideAll(smiles_Enemy);
  // The player's own set goes on the menu and the own side; the opponent's pictures are left for a
  // separate SetKitEmojis call.
  if (auto current = PlayerInfo::GetEmojiCurrent(); current && current->emojiData)
    SetKitEmojis(current->emojiData->displayName, true, true, false);
  PlayerInfo::isNeedOpenMPInGarage = true;
}

void MP_UI::Update() {
  // The scene's checkpoint list may still be empty when this screen starts, so placing is tried
  // each frame until there is something to place.
  if (!isSliderInit) PlaceCheckpointMarks();
  MP_Controller* race = MP_Controller::instance;
  if (!race) return;
  const float start = LaneStartX(), length = RaceLength();
  if (length > 0) {
    // Both cars are measured from the own lane's start, and only along x, so the two bars share
    // one scale and can be compared directly.
    if (slider_My && race->car_my) slider_My->SetValueWithoutNotify(race->car_my->transform->Position().x - start);
    if (slider_Enemy && race->car_enemy)
      slider_Enemy->SetValueWithoutNotify(race->car_enemy->transform->Position().x - start);
  }
  MP_Car* mine = race->car_my_mp;
  if (!mine) return;
  // A held button asks again each frame, and ApplyNitro refuses until the gauge is full. Testing
  // isNitro keeps the request from being repeated while a boost runs.
  if (btn_Nitro && btn_Nitro->pressed)
    if (MP_Nitro* nitro = mine->gameObject->GetComponent<MP_Nitro>(); nitro && !nitro->isNitro) nitro->ApplyNitro(true);
  if (ArrowSpeed) {
    const auto* controller = mine->gameObject->GetComponent<VehicleController>();
    const float speed = controller ? controller->speed : 0;
    Vector3 e = ArrowSpeed->LocalEulerAngles();
    // The needle closes a share of the remaining angle each frame: at 0.02 s per frame that is 5 x
    // 0.02, a tenth. It therefore eases towards the speed instead of jumping.
    e.z = Mathf::LerpAngle(e.z, NeedleAngle(speed), 5 * Time::deltaTime);
    ArrowSpeed->SetLocalEulerAngles(e);
  }
}

// The extra -360 is a full turn and doesn't change where the needle points. Speed 70 gives -130 -
// 360 = -490, the same direction as -130. Nothing is clamped, so a speed above 140 turns it
// further.
float MP_UI::NeedleAngle(float speed) { return -(speed / 140.0f) * 260.0f - 360.0f; }

void MP_UI::PlaceCheckpointMarks() {
  const MP_Scene* scene = MP_Scene::instance;
  if (!scene || scene->Checkpoints.empty()) return;
  checkpoints = 0;
  const float start = LaneStartX(), length = RaceLength();
  for (size_t i = 0; i < scene->Checkpoints.size(); ++i) {
    const MP_Checkpoint* checkpoint = scene->Checkpoints[i];
    // Finish and fall checkpoints get no mark but still use up their index. With an ordinary
    // checkpoint at 0, a fall at 1 and another ordinary one at 2, marks 0 and 2 are shown and mark
    // 1 is left alone.
    if (!checkpoint || checkpoint->isFinish || checkpoint->isFall) continue;
    if (i >= sliderCheckpoints.size() || !sliderCheckpoints[i]) continue;
    Slider* mark = sliderCheckpoints[i];
    mark->gameObject->SetActive(true);
    mark->minValue = 0;
    mark->maxValue = length;
    mark->SetValueWithoutNotify(length > 0 ? checkpoint->transform->Position().x - start : 0);
    ++checkpoints;
  }
  // Set even if no mark fitted, so the pass over a filled list happens once.
  isSliderInit = true;
}

void MP_UI::openWindow(const std::string& name) {
  windowOpen = name;
  Show(go_wait, name == "Wait");
  if (MP_Controller* race = MP_Controller::instance) {
    // Leaving "Wait" ends the waiting state on any device, but only the room's master starts it.
    if (name != "Wait") race->DisableWaitState();
    else if (Rooms::IsInstalled() && Rooms::Get().IsMasterClient()) race->EnableWaitState();
  }
  Show(go_lobby, name == "Lobby");
  Show(go_Timer, name == "Timer");
  Show(go_result, name == "Result");
  Show(go_hud, name == "HUD");
  Show(go_loading, name == "Loading");
  Show(go_resultReward, name == "ResultReward");
  Show(go_resultCraft, name == "ResultCraft");
}

void MP_UI::ViewTimer(int shown) {
  // A number outside the list, such as -1, hides all the digits.
  for (size_t i = 0; i < go_TimerNum.size(); ++i) Show(go_TimerNum[i], int(i) == shown);
}

void MP_UI::ViewTimerRespawn(int shown) {
  const MP_Controller* race = MP_Controller::instance;
  // Late calls, after the respawn countdown has been stopped, must not bring it back.
  if (!race || !race->isStartTimerRespawn) return;
  bool matched = false;
  for (size_t i = 0; i < go_TimerNumRespawn.size(); ++i) {
    Show(go_TimerNumRespawn[i], int(i) == shown);
    matched = matched || (int(i) == shown && go_TimerNumRespawn[i]);
  }
  // The frame follows its digits: a number without an object hides the whole countdown, so no
  // empty frame remains.
  Show(go_TimerRespawn, matched);
}

void MP_UI::HideTimerRespawn() { Show(go_TimerRespawn, false); }

void MP_UI::Click_Respawn() {
  if (MP_Controller* race = MP_Controller::instance; race && race->car_my_mp) race->car_my_mp->Respawn();
}

void MP_UI::ShowDisconnectAlert() {
  // While "Loading" is open the player is already leaving, so the disconnect that Click_Menu
  // causes raises no alert.
  if (alertDisconnect && windowOpen != "Loading") alertDisconnect->SetActive(true);
}

void MP_UI::ShowPlaces(bool isWin) {
  if (txt_result_placeMy) txt_result_placeMy->text = isWin ? "1" : "2";
  if (txt_result_placeEnemy) txt_result_placeEnemy->text = isWin ? "2" : "1";
  // The loser's row goes last, so the winner's is listed first.
  Text* loser = isWin ? txt_result_placeEnemy.Get() : txt_result_placeMy.Get();
  // The text's parent is taken as the row, and it is moved only if it sits directly in listPlace;
  // in another layout the order stays as it is.
  if (listPlace && loser && loser->transform->Parent() && loser->transform->Parent()->Parent() == listPlace.Get())
    loser->transform->Parent()->SetAsLastSibling();
}

void MP_UI::ShowTime(const std::string& text, bool mine) {
  Text* field = mine ? txt_result_timerMy.Get() : txt_result_timerEnemy.Get();
  if (field) field->text = text;
}

void MP_UI::ShowReward(int money, int gold) {
  if (txt_result_rewardMoney) txt_result_rewardMoney->text = std::to_string(money);
  if (txt_result_rewardGold) txt_result_rewardGold->text = std::to_string(gold);
}

void MP_UI::Click_AD() {
  MP_Controller* race = MP_Controller::instance;
  if (!race) return;
  // Raised before SetAD, so whatever that call runs already sees it.
  isNeedViewX2Reward = true;
  race->SetAD();
}

void MP_UI::Click_ResultContinue() {
  MP_Controller* race = MP_Controller::instance;
  if (race && race->isGiveCraft) {
    openWindow("ResultCraft");
    // One blueprint per race, however often continue is pressed.
    if (!isCraftGiven && AllData::Instance) {
      // Set before the draw, so a draw that yields no blueprint also counts as the race's one.
      // Without AllData the flag stays false and a later press can still try.
      isCraftGiven = true;
      if (auto craft = AllData::Instance->AddCraftRandom()) {
        if (txt_Craft) txt_Craft->text = craft->craftName;
        if (img_Craft) img_Craft->sprite = craft->Icon;
      }
      if (PlayfabController::instance) PlayfabController::instance->SaveDataToPlayfab();
    }
  } else {
    openWindow("ResultReward");
  }
  // openWindow has just hidden the result, since its name is not the one opened. It is switched
  // back on to stay visible together with the reward or blueprint window.
  Show(go_result, true);
}

void MP_UI::Click_Menu() {
  Show(alertDisconnect, false);
  // This must come before Disconnect: ShowDisconnectAlert checks for this window name to tell a
  // chosen exit from a lost connection.
  openWindow("Loading");
  if (MP_Controller* race = MP_Controller::instance) race->StopRewardAdvert();
  if (Rooms::IsInstalled()) Rooms::Get().Disconnect();
  SceneManager::LoadScene("menu");
}

void MP_UI::Click_Smile(const std::string& smileID) {
  const MP_Controller* race = MP_Controller::instance;
  if (!race || !race->mp_Events || !race->car_my_mp) return;
  // Nothing is shown here. The view ID tells the receivers which car sent the emoji, and the
  // screen shows it once that car's MP_Smiles calls ViewSmile.
  race->mp_Events->Send_Smile(std::to_string(race->car_my_viewID), smileID);
}

void MP_UI::ViewSmile(bool isOur, const std::string& smileID) {
  // Each side has its own hide call, so a new emoji from one player doesn't change how long the
  // other's stays.
  const char* hide = isOur ? "HideSmilesMy" : "HideSmilesEnemy";
  CancelInvoke(hide);
  ShowNamed(isOur ? smiles_My : smiles_Enemy, smileID);
  Invoke(hide, 3);
}

void MP_UI::HideSmilesMy() { HideAll(smiles_My); }
void MP_UI::HideSmilesEnemy() { HideAll(smiles_Enemy); }

void MP_UI::SetKitEmojis(const std::string& emojiSet, bool isInMenu, bool isInMy, bool isInEnemy) {
  auto set = AllData::Instance ? AllData::Instance->GetEmoji(emojiSet) : nullptr;
  // An unknown name leaves the pictures already in place untouched.
  if (!set) {
    Log::Warning("MP_UI: no emoji set \"{}\"", emojiSet);
    return;
  }
  auto put = [&](std::vector<Ref<Image>>& list, const char* which) {
    if (list.size() != set->emojis.size())
      Log::Warning("MP_UI: emoji set \"{}\" has {} pictures for {} {} emojis", emojiSet, set->emojis.size(),
                   list.size(), which);
    for (size_t i = 0; i < list.size() && i < set->emojis.size(); ++i)
      if (list[i]) list[i]->sprite = set->emojis[i];
  };
  if (isInMenu) put(smiles_Menu, "menu");
  if (isInMy) put(smiles_My, "own");
  if (isInEnemy) put(smiles_Enemy, "opponent");
}

int MP_UI::WithShare(int base, float share) {
  // Base 200 with share 0.25 gives 250. In the default rounding mode halves go to the even number:
  // base 5 with share 0.5 adds 2, not 3. A share that is NaN or infinite adds nothing, as
  // converting it to int would be undefined.
  const float extra = std::isfinite(share) ? std::nearbyint(share * float(base)) : 0.0f;
  return base + int(extra);
}

void MP_UI::BeginAds() {
  if (rewardedBlock) rewardedBlock->SetActive(true);
}

void MP_UI::EndAds() {
  // Switched on here too, so touches are blocked for the last 0.2 s even if BeginAds was not
  // called first.
  if (rewardedBlock) rewardedBlock->SetActive(true);
  Invoke("PanelOff", 0.2f);
}

void MP_UI::PanelOff() {
  if (rewardedBlock) rewardedBlock->SetActive(false);
}

DUSTLINE_COMPONENT(MP_UI)
DUSTLINE_METHOD(MP_UI, Click_AD)
DUSTLINE_METHOD(MP_UI, Click_ResultContinue)
DUSTLINE_METHOD(MP_UI, Click_Menu)
DUSTLINE_METHOD(MP_UI, Click_Smile)

#pragma once
// The race map's screen: one window at a time (waiting, lobby countdown, start
// digits, race HUD, result, reward, blueprint, loading), the HUD's progress
// bars, checkpoint marks, speed needle and nitro, the result's places, times
// and rewards, the doubled reward for an advert, the continue step that may
// give a blueprint, and the way back to "menu". Registered in `instance` while
// a race scene is loaded.

#include "platform/engine.h"

#include <string>
#include <vector>

class Image;
class PedalButton;
class Slider;
class Text;

class MP_UI : public Component {
 public:
  static inline Ref<MP_UI> instance;

  MP_UI();
  ~MP_UI() override;
  MP_UI(const MP_UI&) = delete;
  MP_UI& operator=(const MP_UI&) = delete;
  void Describe(FieldVisitor& f) override;
  void Start() override;
  void Update() override;

  // --- designer fields ---
  Ref<Transform> ArrowSpeed;  // the speed needle, turned about z
  Ref<Slider> slider_My, slider_Enemy;
  std::vector<Ref<Slider>> sliderCheckpoints;  // checkpoint marks, by checkpoint index
  Ref<PedalButton> btn_Nitro;                  // held down: nitro as soon as the gauge is full
  Ref<Text> txt_Nitro, txt_currNitroApply;
  Ref<Image> progress_Nitro;
  std::vector<Ref<Image>> smiles_Menu, smiles_My, smiles_Enemy;  // named by emoji id
  Ref<GameObject> go_hud, go_wait, go_lobby, go_result, go_resultReward, go_resultCraft, go_loading;
  Ref<Text> txt_lobby_timer;
  Ref<Text> txt_result_timerMy, txt_result_timerEnemy;
  Ref<Text> txt_result_placeMy, txt_result_placeEnemy;
  Ref<Text> txt_result_rewardMoney, txt_result_rewardGold;
  Ref<GameObject> go_Timer;
  std::vector<Ref<GameObject>> go_TimerNum;  // indexed by the digit shown
  Ref<GameObject> go_TimerRespawn;
  std::vector<Ref<GameObject>> go_TimerNumRespawn;
  Ref<GameObject> rewardedBlock;  // blocks touches while a rewarded advert runs
  Ref<Transform> listPlace;       // the two result rows, the winner's first
  Ref<GameObject> btn_ResultAD;   // hidden once its advert paid
  Ref<Image> img_Craft;
  Ref<Text> txt_Craft;
  Ref<Image> avatar_My, avatar_Enemy;
  Ref<Text> username_My, username_Enemy;
  Ref<GameObject> alertDisconnect;

  // --- state ---
  bool isSliderInit = false;  // the checkpoint marks are placed
  int checkpoints = 0;        // how many marks were placed
  std::string windowOpen;
  bool isNeedViewX2Reward = false;
  bool isCraftGiven = false;  // the continue's blueprint of this race

  // --- windows ---
  // "Wait", "Lobby", "Timer", "HUD", "Result", "ResultReward", "ResultCraft", "Loading".
  void openWindow(const std::string& name);
  void ViewTimer(int shown);
  void ViewTimerRespawn(int shown);
  void HideTimerRespawn();
  void Click_Respawn();
  void ShowDisconnectAlert();

  // --- the result ---
  // Places "1"/"2" and the winner's row first.
  void ShowPlaces(bool isWin);
  void ShowTime(const std::string& text, bool mine);
  void ShowReward(int money, int gold);
  // The doubled reward: an advert pays the race's reward once more.
  void Click_AD();
  // Continue: a blueprint once per race when the race gives one, else the reward window.
  void Click_ResultContinue();
  // Back to "menu": the loading window, disconnect, load.
  void Click_Menu();

  // --- emojis ---
  void Click_Smile(const std::string& smileID);
  // Shows `smileID` beside the own (isOur) or the opponent's bar for 3 s.
  void ViewSmile(bool isOur, const std::string& smileID);
  // Puts the set's pictures on the chosen lists, paired up to the shorter (logged).
  void SetKitEmojis(const std::string& emojiSet, bool isInMenu, bool isInMy, bool isInEnemy);

  // The needle's angle for a speed: 0 at rest, 260 degrees clockwise at 140.
  static float NeedleAngle(float speed);
  // The amount of `base` with a driver's share `share` added: base + round(share x base).
  static int WithShare(int base, float share);

  // --- adverts ---
  void BeginAds();
  // Keeps the panel on and hides it 0.2 s later.
  void EndAds();
  void PanelOff();

 private:
  void PlaceCheckpointMarks();
  void HideSmilesMy();
  void HideSmilesEnemy();
};

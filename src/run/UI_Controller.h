#pragma once
// The screens of a single-player level: the HUD while driving (speed, fuel,
// distance, progress, record, booster badge, quest read-outs, best-medal bar,
// money animation), the pause menu (control layout and volumes), the winch
// buttons, and the end of a run: the result screen with why the run ended, its
// distance, record, reward and best tricks, the quest panel, the medals and
// best-time windows, the doubled reward and the checkpoint continue for a
// rewarded advert, the interstitial, and the ways back to the menu.
//
// The run's rules stay with the run controller (empty-tank countdown, crash
// delay, record, banking); this class shows their outcome and turns the
// player's choices on the result screen into the run controller's calls.
// One per level scene; registered while the scene lives.

#include "platform/engine.h"
#include "platform/ui.h"

#include <string>
#include <vector>

class Animator;
class AudioSource;
class LocationData;
class Trick;
enum class RunEnd : int;

class UI_Controller : public Component {
 public:
  static inline Ref<UI_Controller> instance;

  UI_Controller();
  ~UI_Controller() override;

  // ======== HUD and pause ========
  Ref<Slider> sliderDistance;
  std::vector<Ref<Slider>> sliderCheckpoints;  // marker i belongs to checkpoint child i
  Ref<CanvasGroup> alertDeadTutorial;
  bool isAlertDeadTutorial = false;
  Ref<Animator> animMoney;
  Ref<AudioSource> audioMoney;
  Ref<Text> dist;
  Ref<Text> hudRec;
  Ref<GameObject> buttonWinch, buttonWinchClose;
  Ref<GameObject> HUD;
  Ref<Text> HUD_speed;
  Ref<Image> HUD_fuel;
  Ref<Transform> ArrowSpeed, ArrowFuel;
  Ref<GameObject> Loading;
  Ref<GameObject> lowFuel;
  Ref<GameObject> go_pauseBtnRestart;
  Ref<CanvasGroup> dirt;
  Ref<GameObject> btn_ExitSlowMo;
  Ref<GameObject> go_hp;
  Ref<Image> img_hp;
  Ref<Text> txt_hp;
  Ref<GameObject> go_keys;
  Ref<Text> txt_keys;
  Ref<GameObject> go_flips;
  Ref<Text> txt_flips;
  Ref<GameObject> go_QuestFinished;
  Ref<Text> txt_Time;
  Ref<Image> img_MedalBestProgress;
  Ref<GameObject> bonus;
  Ref<Image> bonusIcon;
  Ref<Text> bonusDesc;
  bool isSliderInit = false;
  bool isPause = false;
  Ref<Image> btnRot, btnGas;
  bool endGame = false;
  float curS = 0;                // smoothed speed of the read-out, km/h
  float timerFinishWindow = 3.5f;
  bool showFinishWin = false;
  Ref<Slider> sliderMusic, sliderSound;

  // ======== result screen ========
  Ref<Text> scoreLeague, nameLeague, placeLeague, placeChangeLeague;
  Ref<GameObject> placeLeagueUP, placeLeagueDOWN, placeLeagueNOT, scoreLeagueGo, scoreLeagueGoNotActive;
  Ref<GameObject> result;
  Ref<GameObject> win_GoCheckPoint;
  Ref<GameObject> win_Roulette;
  Ref<GameObject> win_Loading;
  Ref<GameObject> win_finish;
  Ref<GameObject> win_Quest;
  Ref<GameObject> win_Quest2;
  Ref<GameObject> win_BestTime;
  Ref<GameObject> win_Medals;
  Ref<Text> sumDist, curResult, curRecord, reward, rewardExp;
  Ref<GameObject> btnX2;
  Ref<GameObject> btnCheck;
  std::vector<Ref<Panel>> winAnim;
  std::string exp;  // template of the explosion placed at a failed car
  std::vector<Ref<Text>> whyEnd;
  Ref<GameObject> rewardedBlock;
  Ref<GameObject> textDoubled;
  Ref<GameObject> bonusFinishGO;
  Ref<Text> bonusFinishMoney, bonusFinishExp;
  Ref<GameObject> trick_1_GO, trick_2_GO, trick_3_GO;
  Ref<Text> trick_1_Name, trick_1_Val, trick_2_Name, trick_2_Val, trick_3_Name, trick_3_Val;
  bool showedAds = false;  // one interstitial request per level scene

  // --- state of the shown result ---
  bool isDoubled = false;     // the doubled reward was paid on this result screen
  std::string whyEndKey;      // the reason key the labels show

  // --- lifecycle ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;

  // ======== HUD and pause operations ========
  void InitSlider();
  void Pause(int i);
  void SetType(int i);
  void SetupSliders();
  void SlidersChangeVal_Music();
  void SlidersChangeVal_Sound();
  void pausebtnn();
  void Winch();
  void CloseWinch();
  void Click_ExitSlowMo();
  void ShowAlertDead();
  void HideAlertDead();
  void PlayAnimMoney();
  // One frame of the HUD with `dt` seconds.
  void HudStep(float dt);

  // ======== end of a run ========
  // Opens the result screen once the run controller has ended the attempt
  // (head crash, empty tank, death zone, end of track, finish).
  void FollowRun();
  // The finish's banner (1 s), quest panel and medals window.
  void ShowFinish();
  // Ends the run as the empty tank, a death zone or the end of the track do;
  // `why` names the ending when it is none of those (the endless distance).
  void EndFuel(bool finish);
  void EndFuel(bool finish, RunEnd why);
  // Shows the result screen of a finished or failed run.
  void EndGame(bool finish);
  void CloseFinishWindow();
  // Arms the finish banner: the result waits `seconds` behind it.
  void ShowFinishWindow(float seconds = 1.0f);
  void OpenAnimResult(bool open);
  void OpenQuestWindow(const LocationData* location, bool isFinished, bool isStart, bool endgame);
  void OpenMedalsWindow();
  void OpenBestTimeWindow(const LocationData* location);
  // Both reason labels show the localised `key`.
  void SetWhyEnd(const std::string& key);
  // The reward texts from the run controller (doubled after a doubled reward).
  void RefreshResultTexts();
  // The three best-trick groups from the car's trick detector.
  void ShowBestTricks();

  // --- the player's choices ---
  void x2();
  void Click_LastCP();
  void LastCP();
  void Restart();
  void MenuStart();
  void Menu();
  void MenuOrRoulete();
  void MenuWithTryNextLevel();
  void ShowAds();
  void BeginAds();
  void EndAds();
  void PanelOff();

  // A float as the result screen writes it: no trailing zeros (150, 12.5).
  static std::string FloatText(float v);

 private:
  void ZeroPedals();
  void TintLayoutButtons();
  void OnX2Paid();
  void OnLastCPPaid();
};

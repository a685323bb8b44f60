// The names of the screen text lists: which embedded list each screen, popup, clip, tutorial
// page and comic takes. The screens apply them (ScreenConfigs); the tutorials' records keep theirs.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace pelloria {

// Gives each set of screen texts a constant that holds the name of its embedded list, with
// functions that find a list by a name or number made at run time. Each list thus has two names:
// the constant's, which allConfigs repeats as a string for the search, and the value, which
// ScreenConfigs hands to the loader. Changing either means changing its counterpart, the table row
// or the embedded data. The values are views of literals and last as long as the program, so they
// can be kept without copying.
class ScreenTextLists {
 public:
  // A list is the name of its embedded file; an empty name is no list.
  using TextList = std::string_view;

  // Screens, popups and clips.
  static constexpr TextList levelScreenTexts = "level_screen_config";
  static constexpr TextList levelTaskTexts = "levelTask_clip_config";
  // The options screen takes the list named after the pause screen, while the pause confirmation
  // on the next line takes the "areYouSure" one. Go by the value, not the constant's name, when
  // looking for the data behind a screen.
  static constexpr TextList optionsScreenTexts = "pause_screen_config";
  static constexpr TextList pauseConfirmationScreenTexts = "areYouSure_popup_config";
  static constexpr TextList userInfoScreenTexts = "playerInfo_popup_config";
  static constexpr TextList saleScreenTexts = "sale_popup_config";
  static constexpr TextList exitConfirmationScreenTexts = "confirmExit_popup_config";
  static constexpr TextList startEndScreenTexts = "levelStartEnd_screen_config";
  static constexpr TextList aboutToLooseScreenTexts = "aboutToLoose_screen_config";
  static constexpr TextList buyBoosterScreenTexts = "buyBooster_screen_config";
  // This value and the next speak of peanuts and leaves where the constants speak of cheese and
  // lives. The value is what gets looked up, so bringing it in line with the constant would lose
  // the list unless the embedded name changed too.
  static constexpr TextList noCheeseScreenTexts = "noPeanuts_popup_config";
  static constexpr TextList noLivesScreenTexts = "noLeaves_popup_config";
  // The list goes by "map" here; mapExpTexts further down is a separate one, for a clip.
  static constexpr TextList mainScreenTexts = "map_screen_config";
  static constexpr TextList upgradeScreenTexts = "upgrades_screen_config";
  static constexpr TextList creditsScreenTexts = "credits_screen_config";
  static constexpr TextList colorBlindScreenTexts = "colorblind_popup_config";
  static constexpr TextList experimentUnlockScreenTexts = "experimentUnlock_screen_config";
  static constexpr TextList shopScreenTexts = "shop_screen_config";
  static constexpr TextList achievementScreenTexts = "trophies_screen_config";
  static constexpr TextList trophyWonScreenTexts = "trophyWon_screen_config";
  static constexpr TextList highscoresScreenTexts = "highScores_screen_config";
  static constexpr TextList mailboxScreenTexts = "maibox_screen_config";
  static constexpr TextList dailyGiftScreenTexts = "dailyBooster_screen_config";
  static constexpr TextList friendScreenTexts = "Friends_screen_config";
  static constexpr TextList guideScreenTexts = "info_screen_config";
  static constexpr TextList tutorialScreenTexts = "tutorial_screen_config";
  static constexpr TextList connectingScreenTexts = "connecting_popup_config";
  static constexpr TextList connectFBScreenTexts = "connectToFacebook_screen_config";
  static constexpr TextList moreGameScreenTexts = "moreGames_screen_config";
  static constexpr TextList rateScreenTexts = "rateUs_popup_config";
  static constexpr TextList askForHelpScreenTexts = "askForHelp_screen_config";
  static constexpr TextList languageScreenTexts = "localization_popup_config";
  static constexpr TextList introTexts = "intro_screen_config";
  static constexpr TextList mapExpTexts = "map_exp_clip_config";
  static constexpr TextList startScreenTexts = "starting_screen_config";

  // Tutorial pages: "tutTexts" + the tutorial's id, "tutTextsLevel" + the id for the second page
  // of a custom level-start tutorial.
  static constexpr TextList tutUpgradeTexts = "tutUpgrade_clip_config";
  // Tutorial 0 has two lists, this one and tutTextsLevel0. Ids 1, 11 and 400 are paired in the
  // same way; the other ids have the first page alone.
  static constexpr TextList tutTexts0 = "tut_0_Basic_clip_config";
  static constexpr TextList tutTextsLevel0 = "tut_0_BasicCustom_clip_config";
  static constexpr TextList tutTexts1 = "tut_1_Swap_clip_config";
  static constexpr TextList tutTextsLevel1 = "tut_1_SwapCustom_clip_config";
  static constexpr TextList tutTexts2 = "tut_2_Chameleon_clip_config";
  static constexpr TextList tutTexts3 = "tut_3_Puzzle_clip_config";
  static constexpr TextList tutTexts4 = "tut_4_Task_clip_config";
  // Its list name says 4a, but the constant carries the id in digits, since the name is "tutTexts"
  // plus the number: id 400 gives "tutTexts400".
  static constexpr TextList tutTexts400 = "tut_4a_Combo_clip_config";
  static constexpr TextList tutTextsLevel400 = "tut_4a_ComboCustom_clip_config";
  static constexpr TextList tutTexts5 = "tut_5_Hardball_clip_config";
  static constexpr TextList tutTexts6 = "tut_6_Colorbomb_clip_config";
  static constexpr TextList tutTexts7 = "tut_7_Laser_clip_config";
  static constexpr TextList tutTexts8 = "tut_8_Keys_clip_config";
  static constexpr TextList tutTexts9 = "tut_9_Flies_clip_config";
  static constexpr TextList tutTexts10 = "tut_10_Deathball_clip_config";
  static constexpr TextList tutTexts11 = "tut_11_Bomb_clip_config";
  static constexpr TextList tutTextsLevel11 = "tut_11_BombCustom_clip_config";
  static constexpr TextList tutTexts12 = "tut_12_Dark_clip_config";
  static constexpr TextList tutTexts13 = "tut_13_Time_clip_config";
  static constexpr TextList tutTexts14 = "tut_14_Spike_clip_config";
  static constexpr TextList tutTexts15 = "tut_15_Snowball_clip_config";
  static constexpr TextList tutTexts16 = "tut_16_Icicle_clip_config";
  static constexpr TextList tutTexts17 = "tut_17_8ball_clip_config";
  static constexpr TextList tutTexts18 = "tut_18_Speedup_clip_config";
  static constexpr TextList tutTexts19 = "tut_19_Poisonball_clip_config";
  static constexpr TextList tutTexts20 = "tut_20_Shuriken_clip_config";
  static constexpr TextList tutTexts21 = "tut_21_Superhard_clip_config";
  static constexpr TextList tutTexts22 = "tut_22_Desaturator_clip_config";
  static constexpr TextList tutTexts23 = "tut_23_Fixed_clip_config";
  static constexpr TextList tutTexts24 = "tut_24_Magnet_clip_config";
  // The ids jump from 24 to 50. A name in the gap, such as "tutTexts30", has no row in the table,
  // so getConfigByName gives an empty list for it.
  static constexpr TextList tutTexts50 = "tut_50_Aim_clip_config";
  static constexpr TextList tutTexts51 = "tut_51_Psycho_clip_config";
  static constexpr TextList tutTexts52 = "tut_52_Wise_clip_config";
  static constexpr TextList tutTexts53 = "tut_53_Runner_clip_config";
  // From here to id 56 the list names contain "Custom", yet the constants are first pages: they
  // are found under "tutTexts" plus the id, and there is no "tutTextsLevel54".
  static constexpr TextList tutTexts54 = "tut_54_FirstBombCustom_clip_config";
  static constexpr TextList tutTexts55 = "tut_55_FirstButtonCustom_clip_config";
  static constexpr TextList tutTexts56 = "tut_56_FirstHelmetCustom_clip_config";

  // Comics: "comicsExperimentStart" / "comicsExperimentEnd" + the experiment's number from 1,
  // "comicsHamster" + the hamster's index.
  static constexpr TextList comicsExperimentStart1 = "cutComics1_clip_config";
  static constexpr TextList comicsExperimentStart2 = "cutComics2_clip_config";
  static constexpr TextList comicsExperimentStart3 = "cutComics3_clip_config";
  static constexpr TextList comicsExperimentStart4 = "cutComics4_clip_config";
  static constexpr TextList comicsExperimentStart5 = "cutComics5_clip_config";
  static constexpr TextList comicsExperimentStart6 = "cutComics6_clip_config";
  static constexpr TextList comicsExperimentStart7 = "cutComics7_clip_config";
  static constexpr TextList comicsExperimentStart8 = "cutComics8_clip_config";
  static constexpr TextList comicsExperimentStart9 = "cutComics9_clip_config";
  // The start and end lists of one experiment share its number, with "end" placed after it: the
  // first experiment opens with "cutComics1_clip_config" and closes with this one.
  static constexpr TextList comicsExperimentEnd1 = "cutComics1end_clip_config";
  static constexpr TextList comicsExperimentEnd2 = "cutComics2end_clip_config";
  static constexpr TextList comicsExperimentEnd3 = "cutComics3end_clip_config";
  static constexpr TextList comicsExperimentEnd4 = "cutComics4end_clip_config";
  static constexpr TextList comicsExperimentEnd5 = "cutComics5end_clip_config";
  static constexpr TextList comicsExperimentEnd6 = "cutComics6end_clip_config";
  static constexpr TextList comicsExperimentEnd7 = "cutComics7end_clip_config";
  static constexpr TextList comicsExperimentEnd8 = "cutComics8end_clip_config";
  static constexpr TextList comicsExperimentEnd9 = "cutComics9end_clip_config";
  // The order here is runner, psycho, wise, while tutorials 51 to 53 run psycho, wise, runner. The
  // number is the hamster's index, so it cannot be worked out from a tutorial id by a fixed
  // offset.
  static constexpr TextList comicsHamster1 = "cutComicsRunner_clip_config";
  static constexpr TextList comicsHamster2 = "cutComicsPsycho_clip_config";
  static constexpr TextList comicsHamster3 = "cutComicsWise_clip_config";

  // The list of a registry field by its name; none when the registry has no such field.
  static TextList getConfigByName(std::string_view name);
  // Every field of the registry with its list, in registry order.
  static const std::vector<std::pair<std::string_view, TextList>>& allConfigs();

  // Takes an index counted from 0, though the constants count from 1. Indexes 0 to 8 have a list;
  // any other gives an empty one, not an error.
  static TextList getExperimentComicsStartConfig(int experimentIndex);
  // Takes the same index as the start comics, with the same limits: 8 is the last and gives
  // comicsExperimentEnd9.
  static TextList getExperimentComicsEndConfig(int experimentIndex);
  // Vozuv (index 0) has no comics.
  static TextList getHamsterComicsConfig(int hamsterIndex);
};

}  // namespace pelloria

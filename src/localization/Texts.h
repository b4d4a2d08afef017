// The keys of the interface texts. Every language's table under assets/texts/ holds one string
// for each key listed here, plus the collection names, whose keys the collection list
// (assets/collections/index.json) gives. A screen asks LocalizationController::Text with one of
// these names; "{0}" in a text is filled by the caller (FormatText).
#pragma once

#include <string_view>

namespace Texts {

// The game's name, drawn as the title image of each language (tools/make-titles).
inline constexpr std::string_view TITLE = "TITLE";
// The desktop's menu entry and store page (packaging/, tools/make-desktop-entry): the line under
// the name, and the words a menu search finds the game by, each ending in ';'.
inline constexpr std::string_view DESKTOP_COMMENT = "DESKTOP_COMMENT";
inline constexpr std::string_view DESKTOP_KEYWORDS = "DESKTOP_KEYWORDS";

// Menu.
inline constexpr std::string_view MENU_COLLECTIONS = "MENU_COLLECTIONS";
inline constexpr std::string_view MENU_MORE_GAMES = "MENU_MORE_GAMES";  // the more-games tile
inline constexpr std::string_view MENU_ERROR_REWARDED = "MENU_ERROR_REWARDED";
inline constexpr std::string_view MENU_LOCKED = "MENU_LOCKED";  // a locked tile's hint
// A rewarded advertisement closed before its end.
inline constexpr std::string_view MENU_REWARDED_SKIPPED = "MENU_REWARDED_SKIPPED";
// A tile whose picture cannot be read.
inline constexpr std::string_view MENU_UNAVAILABLE = "MENU_UNAVAILABLE";
// The options panel's rows.
inline constexpr std::string_view OPTIONS_HELP = "OPTIONS_HELP";
inline constexpr std::string_view OPTIONS_SETTINGS = "OPTIONS_SETTINGS";
inline constexpr std::string_view OPTIONS_EXIT = "OPTIONS_EXIT";

// Settings.
inline constexpr std::string_view SETTINGS_TITLE = "SETTINGS_TITLE";
inline constexpr std::string_view SETTINGS_SOUND = "SETTINGS_SOUND";
// The player aids' switches: the highlight of the selected colour, and symbol mode.
inline constexpr std::string_view SETTINGS_HIGHLIGHT = "SETTINGS_HIGHLIGHT";
inline constexpr std::string_view SETTINGS_SYMBOLS = "SETTINGS_SYMBOLS";
// The fill tool beside the pen and the hand, offered or put away.
inline constexpr std::string_view SETTINGS_FILL = "SETTINGS_FILL";
inline constexpr std::string_view SETTINGS_PRIVACY = "SETTINGS_PRIVACY";
// Under the rows: what the game keeps, and where.
inline constexpr std::string_view SETTINGS_NOTE = "SETTINGS_NOTE";

// Dialogs.
inline constexpr std::string_view EXIT_QUESTION = "EXIT_QUESTION";
inline constexpr std::string_view CLEAR_QUESTION = "CLEAR_QUESTION";
inline constexpr std::string_view DIALOG_YES = "DIALOG_YES";
inline constexpr std::string_view DIALOG_NO = "DIALOG_NO";

// More-games panel.
inline constexpr std::string_view MORE_TITLE = "MORE_TITLE";
inline constexpr std::string_view MORE_SERIES = "MORE_SERIES";
inline constexpr std::string_view MORE_OTHER = "MORE_OTHER";

// Tutorial: the skip button and one text per page (TUTORIAL_PAGE_0 to TUTORIAL_PAGE_10).
inline constexpr std::string_view TUTORIAL_SKIP = "TUTORIAL_SKIP";
inline constexpr int TUTORIAL_PAGE_COUNT = 11;
inline constexpr std::string_view TUTORIAL_PAGES[TUTORIAL_PAGE_COUNT] = {
    "TUTORIAL_PAGE_0", "TUTORIAL_PAGE_1", "TUTORIAL_PAGE_2", "TUTORIAL_PAGE_3",
    "TUTORIAL_PAGE_4", "TUTORIAL_PAGE_5", "TUTORIAL_PAGE_6", "TUTORIAL_PAGE_7",
    "TUTORIAL_PAGE_8", "TUTORIAL_PAGE_9", "TUTORIAL_PAGE_10"};

// The house advertisements and the review request.
inline constexpr std::string_view AD_LABEL = "AD_LABEL";          // marks a card as an ad
inline constexpr std::string_view AD_CLOSE = "AD_CLOSE";          // the close button
inline constexpr std::string_view AD_CLOSE_IN = "AD_CLOSE_IN";    // "{0}": seconds left
inline constexpr std::string_view AD_REWARD_IN = "AD_REWARD_IN";  // "{0}": seconds left
inline constexpr std::string_view AD_REWARD_DONE = "AD_REWARD_DONE";
inline constexpr std::string_view AD_NEW_COLLECTION = "AD_NEW_COLLECTION";
inline constexpr std::string_view AD_PLAY_NOW = "AD_PLAY_NOW";
inline constexpr std::string_view REVIEW_TITLE = "REVIEW_TITLE";
inline constexpr std::string_view REVIEW_MESSAGE = "REVIEW_MESSAGE";
inline constexpr std::string_view REVIEW_RATE = "REVIEW_RATE";
inline constexpr std::string_view REVIEW_LATER = "REVIEW_LATER";

// Making pictures: the tab of the player's own pictures (after the collection list's), the
// import dialog and the game screen's exports ("{0}" is a path).
inline constexpr std::string_view COLLECTION_MY_PICTURES = "COLLECTION_MY_PICTURES";
inline constexpr std::string_view IMPORT_TITLE = "IMPORT_TITLE";
inline constexpr std::string_view IMPORT_CELLS = "IMPORT_CELLS";
inline constexpr std::string_view IMPORT_COLOURS = "IMPORT_COLOURS";
inline constexpr std::string_view IMPORT_BACKGROUND = "IMPORT_BACKGROUND";
inline constexpr std::string_view IMPORT_TIDY = "IMPORT_TIDY";
inline constexpr std::string_view IMPORT_BRIGHTNESS = "IMPORT_BRIGHTNESS";
inline constexpr std::string_view IMPORT_CONTRAST = "IMPORT_CONTRAST";
inline constexpr std::string_view IMPORT_SATURATION = "IMPORT_SATURATION";
inline constexpr std::string_view IMPORT_CROP = "IMPORT_CROP";
inline constexpr std::string_view IMPORT_CROP_ORIGINAL = "IMPORT_CROP_ORIGINAL";
inline constexpr std::string_view IMPORT_CROP_SQUARE = "IMPORT_CROP_SQUARE";
inline constexpr std::string_view IMPORT_CROP_CIRCLE = "IMPORT_CROP_CIRCLE";
inline constexpr std::string_view IMPORT_FINISHED_SIZE = "IMPORT_FINISHED_SIZE";
inline constexpr std::string_view IMPORT_OK = "IMPORT_OK";
inline constexpr std::string_view IMPORT_CANCEL = "IMPORT_CANCEL";
inline constexpr std::string_view IMPORT_PATH = "IMPORT_PATH";
inline constexpr std::string_view IMPORT_FAILED = "IMPORT_FAILED";
inline constexpr std::string_view IMPORT_TOO_LARGE = "IMPORT_TOO_LARGE";
inline constexpr std::string_view IMPORT_DONE = "IMPORT_DONE";
inline constexpr std::string_view EXPORT_SAVED = "EXPORT_SAVED";
inline constexpr std::string_view EXPORT_FAILED = "EXPORT_FAILED";
// The game screen's share dialog: its title, its two choices, and the folder that cannot be
// made ("{0}" is its path).
inline constexpr std::string_view EXPORT_TITLE = "EXPORT_TITLE";
inline constexpr std::string_view EXPORT_PNG = "EXPORT_PNG";
inline constexpr std::string_view EXPORT_PDF = "EXPORT_PDF";
inline constexpr std::string_view EXPORT_NO_FOLDER = "EXPORT_NO_FOLDER";
inline constexpr std::string_view EXPORT_FINISHED = "EXPORT_FINISHED";
inline constexpr std::string_view EXPORT_OXS = "EXPORT_OXS";
inline constexpr std::string_view CHART_SYMBOLS = "CHART_SYMBOLS";
inline constexpr std::string_view CHART_ON_COLOUR = "CHART_ON_COLOUR";
inline constexpr std::string_view CHART_BLOCKS = "CHART_BLOCKS";
inline constexpr std::string_view CHART_LETTER = "CHART_LETTER";
inline constexpr std::string_view CHART_STRANDS = "CHART_STRANDS";
inline constexpr std::string_view CHART_FABRIC = "CHART_FABRIC";

// Every key above, for the checks of the tables.
inline constexpr std::string_view ALL[] = {TITLE,
                                           DESKTOP_COMMENT,
                                           DESKTOP_KEYWORDS,
                                           MENU_COLLECTIONS,
                                           MENU_MORE_GAMES,
                                           MENU_ERROR_REWARDED,
                                           MENU_LOCKED,
                                           MENU_REWARDED_SKIPPED,
                                           MENU_UNAVAILABLE,
                                           OPTIONS_HELP,
                                           OPTIONS_SETTINGS,
                                           OPTIONS_EXIT,
                                           SETTINGS_TITLE,
                                           SETTINGS_SOUND,
                                           SETTINGS_HIGHLIGHT,
                                           SETTINGS_SYMBOLS,
                                           SETTINGS_FILL,
                                           SETTINGS_PRIVACY,
                                           SETTINGS_NOTE,
                                           EXIT_QUESTION,
                                           CLEAR_QUESTION,
                                           DIALOG_YES,
                                           DIALOG_NO,
                                           MORE_TITLE,
                                           MORE_SERIES,
                                           MORE_OTHER,
                                           TUTORIAL_SKIP,
                                           TUTORIAL_PAGES[0],
                                           TUTORIAL_PAGES[1],
                                           TUTORIAL_PAGES[2],
                                           TUTORIAL_PAGES[3],
                                           TUTORIAL_PAGES[4],
                                           TUTORIAL_PAGES[5],
                                           TUTORIAL_PAGES[6],
                                           TUTORIAL_PAGES[7],
                                           TUTORIAL_PAGES[8],
                                           TUTORIAL_PAGES[9],
                                           TUTORIAL_PAGES[10],
                                           AD_LABEL,
                                           AD_CLOSE,
                                           AD_CLOSE_IN,
                                           AD_REWARD_IN,
                                           AD_REWARD_DONE,
                                           AD_NEW_COLLECTION,
                                           AD_PLAY_NOW,
                                           REVIEW_TITLE,
                                           REVIEW_MESSAGE,
                                           REVIEW_RATE,
                                           REVIEW_LATER,
                                           COLLECTION_MY_PICTURES,
                                           IMPORT_TITLE,
                                           IMPORT_CELLS,
                                           IMPORT_COLOURS,
                                           IMPORT_BACKGROUND,
                                           IMPORT_TIDY,
                                           IMPORT_BRIGHTNESS,
                                           IMPORT_CONTRAST,
                                           IMPORT_SATURATION,
                                           IMPORT_CROP,
                                           IMPORT_CROP_ORIGINAL,
                                           IMPORT_CROP_SQUARE,
                                           IMPORT_CROP_CIRCLE,
                                           IMPORT_FINISHED_SIZE,
                                           IMPORT_OK,
                                           IMPORT_CANCEL,
                                           IMPORT_PATH,
                                           IMPORT_FAILED,
                                           IMPORT_TOO_LARGE,
                                           IMPORT_DONE,
                                           EXPORT_SAVED,
                                           EXPORT_FAILED,
                                           EXPORT_TITLE,
                                           EXPORT_PNG,
                                           EXPORT_PDF,
                                           EXPORT_NO_FOLDER,
                                           EXPORT_FINISHED,
                                           EXPORT_OXS,
                                           CHART_SYMBOLS,
                                           CHART_ON_COLOUR,
                                           CHART_BLOCKS,
                                           CHART_LETTER,
                                           CHART_STRANDS,
                                           CHART_FABRIC};

}  // namespace Texts

// Every event name of the game, declared once. Events carry no data: receivers read what they
// need from the components they hold.
#pragma once

#include <string_view>

namespace Events {
// The text is the key the bus looks up, so each constant needs a text of its own: two sharing one
// would wake each other's listeners. A raise under a text nobody subscribed to passes silently, so
// a misspelt literal goes unnoticed where a misspelt constant fails to compile.
inline constexpr std::string_view AIDS_CHANGED = "AIDS_CHANGED";
inline constexpr std::string_view BANNER_LOADED = "BANNER_LOADED";
inline constexpr std::string_view BUTTON_PRESS = "BUTTON_PRESS";
inline constexpr std::string_view BUTTON_RELEASE = "BUTTON_RELEASE";
inline constexpr std::string_view CLICK_BACK_MORE = "CLICK_BACK_MORE";
inline constexpr std::string_view CLICK_BACK_SETTINGS = "CLICK_BACK_SETTINGS";
// The bus matches whole names, so a listener on this one hears neither CLICK_CLEAR_NO nor
// CLICK_CLEAR_YES.
inline constexpr std::string_view CLICK_CLEAR = "CLICK_CLEAR";
inline constexpr std::string_view CLICK_CLEAR_NO = "CLICK_CLEAR_NO";
inline constexpr std::string_view CLICK_CLEAR_YES = "CLICK_CLEAR_YES";
inline constexpr std::string_view CLICK_COLOR_PALETTE = "CLICK_COLOR_PALETTE";
inline constexpr std::string_view CLICK_EXIT = "CLICK_EXIT";
inline constexpr std::string_view CLICK_FILL = "CLICK_FILL";
inline constexpr std::string_view CLICK_HAND = "CLICK_HAND";
inline constexpr std::string_view CLICK_HELP = "CLICK_HELP";
inline constexpr std::string_view CLICK_HELP_SKIP = "CLICK_HELP_SKIP";
inline constexpr std::string_view CLICK_LOUPE = "CLICK_LOUPE";
inline constexpr std::string_view CLICK_MENU = "CLICK_MENU";
inline constexpr std::string_view CLICK_MINUS = "CLICK_MINUS";
inline constexpr std::string_view CLICK_MORE = "CLICK_MORE";
inline constexpr std::string_view CLICK_PEN = "CLICK_PEN";
inline constexpr std::string_view CLICK_PLUS = "CLICK_PLUS";
inline constexpr std::string_view CLICK_SETTINGS = "CLICK_SETTINGS";
// With no data carried, the name alone tells which kind of advertisement failed, so a receiver
// interested in banner, interstitial and rewarded errors subscribes to each.
inline constexpr std::string_view ERROR_BANNER = "ERROR_BANNER";
inline constexpr std::string_view ERROR_INTERSTITIAL = "ERROR_INTERSTITIAL";
inline constexpr std::string_view ERROR_REWARDED = "ERROR_REWARDED";
inline constexpr std::string_view EXIT_GAME = "EXIT_GAME";
inline constexpr std::string_view FILL_CROSS = "FILL_CROSS";
inline constexpr std::string_view HIDE_OPTIONS = "HIDE_OPTIONS";
inline constexpr std::string_view LEVEL_COMPLETED = "LEVEL_COMPLETED";
inline constexpr std::string_view LEVEL_SELECTED = "LEVEL_SELECTED";
inline constexpr std::string_view MAXIMIZE = "MAXIMIZE";
inline constexpr std::string_view MINIMIZE = "MINIMIZE";
inline constexpr std::string_view PASS_FIRST_START = "PASS_FIRST_START";
// A rewarded advertisement was closed before its end: no reward, no error; the menu takes taps
// again.
inline constexpr std::string_view REWARDED_SKIPPED = "REWARDED_SKIPPED";
// Listeners run inside the raise and read the counts from the board themselves, so the counts must
// be up to date before this is raised. ProgressBar listens only while active and misses raises
// made in between.
inline constexpr std::string_view PIXELS_LEFT_CHANGED = "PIXELS_LEFT_CHANGED";
inline constexpr std::string_view POINTER_UP = "POINTER_UP";
inline constexpr std::string_view REACH_MENU = "REACH_MENU";
inline constexpr std::string_view SAVE_LOADED = "SAVE_LOADED";
inline constexpr std::string_view SCREEN_SIZE_CHANGED = "SCREEN_SIZE_CHANGED";
inline constexpr std::string_view SETTINGS_CHANGE = "SETTINGS_CHANGE";
inline constexpr std::string_view SHOW_RATE_PANEL = "SHOW_RATE_PANEL";
// On and off are separate names because a listener gets no value to tell them apart; the same goes
// for TRANSITION_IN and TRANSITION_OUT.
inline constexpr std::string_view TOGGLE_OFF = "TOGGLE_OFF";
inline constexpr std::string_view TOGGLE_ON = "TOGGLE_ON";
inline constexpr std::string_view TRANSITION_IN = "TRANSITION_IN";
inline constexpr std::string_view TRANSITION_OUT = "TRANSITION_OUT";
}  // namespace Events

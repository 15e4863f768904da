/*
 * Looks a key up in one ordered table and returns the action of the first binding that fits.
 * Letters are lowered before the search, and bindings that need a focused slider are passed over
 * when there is none. The order of the table therefore decides what a key listed twice does.
 */
#include "app/key_map.h"

namespace termflag {

namespace {

// With needsFocus false the binding holds with or without a focus, not only without one.
struct KeyBinding {
  Key key;
  bool needsFocus;
  KeyAction action;
};

constexpr Key Named(NamedKey named, bool shift = false) {
  return Key{named, 0, shift};
}

// A character's key carries kNone as its name and no shift.
constexpr Key Character(char character) {
  return Key{NamedKey::kNone, character, false};
}

// View and ball bindings go by this step; handle bindings use 1 or -1, a single cell or the end to
// go to.
constexpr int32_t kStep = kKeyDragCells;
// Ctrl with a letter arrives as a control character, the letter's low five bits: L is 0x4C, so
// 0x0C.
constexpr char kCtrlL = '\x0c';

// A focused slider's keys come first, so that with a focus they win over the view's. Letters are
// in lower case.
// clang-format off
constexpr KeyBinding kKeyMap[] = {
    {Named(NamedKey::kLeft),        true,  {KeyCommand::kMoveHandle, -1, 0}},
    {Named(NamedKey::kRight),       true,  {KeyCommand::kMoveHandle, 1, 0}},
    {Character('h'),                true,  {KeyCommand::kMoveHandle, -1, 0}},
    {Character('l'),                true,  {KeyCommand::kMoveHandle, 1, 0}},
    {Named(NamedKey::kHome),        true,  {KeyCommand::kHandleToEnd, -1, 0}},
    {Named(NamedKey::kEnd),         true,  {KeyCommand::kHandleToEnd, 1, 0}},
    {Named(NamedKey::kTab),         false, {KeyCommand::kFocusNext, 0, 0}},
    {Named(NamedKey::kTab, true),   false, {KeyCommand::kFocusPrevious, 0, 0}},
    {Named(NamedKey::kEscape),      false, {KeyCommand::kLeaveFocus, 0, 0}},
    {Named(NamedKey::kUp),          false, {KeyCommand::kTurnView, 0, -kStep}},
    {Named(NamedKey::kDown),        false, {KeyCommand::kTurnView, 0, kStep}},
    {Named(NamedKey::kLeft),        false, {KeyCommand::kTurnView, -kStep, 0}},
    {Named(NamedKey::kRight),       false, {KeyCommand::kTurnView, kStep, 0}},
    {Named(NamedKey::kUp, true),    false, {KeyCommand::kMoveBall, 0, -kStep}},
    {Named(NamedKey::kDown, true),  false, {KeyCommand::kMoveBall, 0, kStep}},
    {Named(NamedKey::kLeft, true),  false, {KeyCommand::kMoveBall, -kStep, 0}},
    {Named(NamedKey::kRight, true), false, {KeyCommand::kMoveBall, kStep, 0}},
    {Character('w'),                false, {KeyCommand::kMoveBall, 0, -kStep}},
    {Character('s'),                false, {KeyCommand::kMoveBall, 0, kStep}},
    {Character('a'),                false, {KeyCommand::kMoveBall, -kStep, 0}},
    {Character('d'),                false, {KeyCommand::kMoveBall, kStep, 0}},
    {Character(' '),                false, {KeyCommand::kPause, 0, 0}},
    {Character('r'),                false, {KeyCommand::kReset, 0, 0}},
    {Character('?'),                false, {KeyCommand::kToggleHelp, 0, 0}},
    {Named(NamedKey::kF1),          false, {KeyCommand::kToggleHelp, 0, 0}},
    {Character(kCtrlL),             false, {KeyCommand::kRepaint, 0, 0}},
    {Character('q'),                false, {KeyCommand::kQuit, 0, 0}},
};
// clang-format on

// Caps Lock, or Shift with a letter, acts as the letter.
Key LowerCase(Key key) {
  // Named keys hold character 0 and pass through unchanged; 'H' becomes 'h'.
  if (key.character >= 'A' && key.character <= 'Z') {
    key.character = static_cast<char>(key.character - 'A' + 'a');
  }
  return key;
}

}  // namespace

KeyAction ActionForKey(const Key& key, bool sliderFocused) {
  const Key lower = LowerCase(key);
  for (const KeyBinding& binding : kKeyMap) {
    // The first match wins. Left with a focus stops at kMoveHandle with dx -1; without one that
    // entry is skipped and the search reaches kTurnView with dx -3.
    if (binding.key == lower && (sliderFocused || !binding.needsFocus)) {
      return binding.action;
    }
  }
  // The default action is kNone with no movement; h without a focused slider ends here.
  return KeyAction{};
}

}  // namespace termflag

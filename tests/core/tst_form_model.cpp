// SPDX-License-Identifier: GPL-3.0-or-later
// The window's behaviour through a window of fake controls: each row is what the user does, as
// a script, and the literal log of what the window must do, with the step box's text after.
// Without Qt, so that it runs on every build, the Windows one under Wine included.
#include "fake_window.h"

#include "form.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;
using vridomat::FormModel;
using vridomat::Id;
using vridomat::Key;
using vridomat::KeyPress;
using vridomat::test::FakeWindow;
using vridomat::test::IdNamed;
using vridomat::test::NameOf;
using vridomat::test::Utf8;

// Failed rows and unknown script commands together; main prints the count and returns 1 when it is
// not zero.
int failures = 0;

// What the user does, written as a script. A character outside braces is typed into the control
// that has the focus; in braces:
//   tab:NAME, click:NAME    the focus moved there by the keyboard, by the mouse; a click on a
//                           button then presses it
//   away                    the focus goes to another window
//   up down enter esc bs    keys (bs types Backspace's character)
//   alt+X ctrl+X ime:TEXT   a letter with Alt or Ctrl; a text an input method composed
//   hold:up hold:down on off release release-off cancel tick invoke:up invoke:down
//                           an arrow pressed with the mouse (hold:up:other: with a button other
//                           than the primary one), the pointer on or off it while
//                           held, let go over it or elsewhere, the press taken away, the repeat
//                           timer's shot, an arrow pressed by a screen reader
//   set:NAME:TEXT           the program sets a box's text; clear empties the log after it
//   select:NAME:A-B         the user's selection in a text box, in shown places
//   room:N failpaste        a box takes at most N characters; the clipboard fails
//   notext                  the clipboard holds no text; clip:TEXT it holds this text
//   a11y:N                  a screen reader sets the step
//   text:NAME value focus copy:NAME
//                           log the box's text, the step read, the focused control, what
//                           copying the box's selection would give
struct Script {
    // Must stay declared before the model: members are built in this order, and the model is given
    // the window as it is constructed.
    FakeWindow window;
    FormModel model{window, vridomat::test::kFakeStyle};

    // The window and the model need each other. The model gets the window when it is built, and
    // the window gets the model here, before the first command runs.
    Script() { window.Attach(model); }

    // The model sees a key first, and the control with the focus handles it only when the model
    // turns it down. That is how a letter reaches the input box as text, while a letter refused in
    // the step box beeps and goes no further. Inside this struct the bare name Key means this
    // method, so a parameter of the enum type has to be written vridomat::Key.
    void Key(const KeyPress& key) {
        if (!model.KeyPressed(window.focus, key)) {
            window.Native(key);
        }
    }

    // Passes the whole text as one key press. The comma stands for the user's decimal separator,
    // which is why the rows expect "1," to be taken and "1." to beep.
    void Typed(std::u16string_view text, bool alt = false, bool ctrl = false) {
        Key({vridomat::Key::Other, text, alt, ctrl, U','});
    }

    void Special(vridomat::Key key) { Key({key, {}, false, false, U','}); }

    // Splits a command at its first two colons into verb, name and the text after it. For
    // "set:mmoKrypt:ab" these are "set", "mmoKrypt" and "ab". Colons after the second stay in the
    // text. Commands whose argument is free text, ime and clip, use `rest` undivided.
    void Command(std::u16string_view command) {
        const auto colon = command.find(u':');
        const std::string verb = Utf8(command.substr(0, colon));
        // The test for npos is needed: npos + 1 wraps to 0, and the rest would then be the whole
        // command instead of nothing.
        const std::u16string_view rest =
            colon == std::u16string_view::npos ? std::u16string_view() : command.substr(colon + 1);
        const auto restColon = rest.find(u':');
        const std::string name = Utf8(rest.substr(0, restColon));
        const std::u16string_view after = restColon == std::u16string_view::npos
                                              ? std::u16string_view()
                                              : rest.substr(restColon + 1);
        if (verb == "tab" || verb == "click") {
            const Id id = IdNamed(name);
            // The flag says that the keyboard moved the focus. It matters for the step box, whose
            // text is selected when it is entered by keyboard but not by mouse.
            window.MoveFocus(id, verb == "tab");
            // The press comes after the focus has moved, as with a real mouse. The step box is
            // therefore left, and clamped, before the button acts: a typed 50 becomes 10, and A
            // converts to K.
            if (verb == "click" &&
                vridomat::design::ControlOf(id).kind == vridomat::design::Kind::Button) {
                model.Press(id);
            }
        } else if (verb == "away") {
            // Only the step box is told that the window lost the focus. The false keeps its text
            // unclamped, and window.focus stays where it was.
            if (window.focus == Id::SpinEdit1) {
                model.StepBoxLeft(false);
            }
        } else if (verb == "up" || verb == "down" || verb == "enter" || verb == "esc") {
            Special(verb == "up"      ? Key::Up
                    : verb == "down"  ? Key::Down
                    : verb == "enter" ? Key::Enter
                                      : Key::Escape);
        } else if (verb == "bs") {
            // Backspace goes in as the character U+0008, because the step box's filter judges
            // characters and has to let this one through.
            Typed(u"\b");
        } else if (verb.starts_with("alt+") || verb.starts_with("ctrl+")) {
            // Takes the letter from the command itself, since there is no colon to split at. The
            // first letter of the verb, a or c, tells Alt from Ctrl.
            Typed(command.substr(verb.find('+') + 1), verb[0] == 'a', verb[0] == 'c');
        } else if (verb == "ime") {
            // One key press for the whole composed text, so it is accepted or refused as a unit:
            // {ime:1a} beeps once and leaves the box alone, whereas 1 and a typed separately would
            // leave the 1 in it.
            Typed(rest);
        } else if (verb == "hold") {
            // Up is +1, and another name counts as down. Without a third part the primary button
            // is meant.
            model.ArrowPressed(name == "up" ? +1 : -1, after == u"other"
                                                           ? vridomat::MouseButton::Other
                                                           : vridomat::MouseButton::Primary);
        } else if (verb == "on" || verb == "off") {
            model.ArrowPointerOn(verb == "on");
        } else if (verb == "release" || verb == "release-off") {
            // The flag says whether the pointer was still on the arrow when the button came up;
            // off it, the release makes no step.
            model.ArrowReleased(verb == "release");
        } else if (verb == "cancel") {
            model.ArrowCancelled();
        } else if (verb == "tick") {
            // Fires whether or not a timer is set, so a script can send a late shot after the
            // press was cancelled and check that it is ignored.
            model.RepeatTimerFired();
        } else if (verb == "invoke") {
            // Unlike a mouse press, this steps at once, without moving the focus or starting the
            // timer.
            model.ArrowInvoked(name == "up" ? +1 : -1);
        } else if (verb == "set") {
            // Goes through the model, not straight into the window, so that the model holds the
            // true characters while the box shows pictures. The change is logged like one the
            // program makes, hence the usual {clear} afterwards.
            model.SetTextOf(IdNamed(name), std::u16string(after));
        } else if (verb == "clear") {
            window.log.clear();
        } else if (verb == "select") {
            const std::string range = Utf8(after);
            const auto dash = range.find('-');
            // The numbers are handed to the fake box as they stand, so a script can put an end
            // inside a surrogate pair or a code such as ⟨81⟩.
            window.BoxOf(IdNamed(name)).selection = {std::stoul(range.substr(0, dash)),
                                                     std::stoul(range.substr(dash + 1))};
        } else if (verb == "room") {
            window.room = std::stoul(name);
        } else if (verb == "failpaste") {
            window.pasteFails = true;
        } else if (verb == "notext") {
            window.clipboardHoldsText = false;
        } else if (verb == "clip") {
            window.clipboard = std::u16string(rest);
        } else if (verb == "a11y") {
            // Read as a 64-bit number and passed on unclamped: bringing the step into range is
            // what the rows check, 50 becoming 10.
            model.SetStepValue(std::stoll(name));
        } else if (verb == "text") {
            // Logs the text the model holds, which may differ from the one shown: a NUL is shown
            // as ␀ but logged here as itself.
            window.Entry("text " + name + "=" + Utf8(model.TextOf(IdNamed(name))));
        } else if (verb == "value") {
            // The step a conversion would use now. It is not clamped, so a typed 50 logs 50 until
            // the box is left.
            window.Entry("value=" + std::to_string(model.StepValue()));
        } else if (verb == "focus") {
            window.Entry("focused " + NameOf(window.focus));
        } else if (verb == "copy") {
            const auto copied = model.CopiedText(IdNamed(name));
            // Having nothing to copy is logged in words of its own, so that it cannot be mistaken
            // for an empty copied text.
            window.Entry(copied ? "copied=" + Utf8(*copied) : "copied nothing");
        } else {
            // A misspelt command counts as a failure, since a row could otherwise pass without
            // having done what it says.
            std::printf("FAIL: no such step in a script: %s\n", verb.c_str());
            ++failures;
        }
    }

    // Plays a script from left to right, typing what stands outside braces. The focus may change
    // with each command, so the same letter can go to another control later in the script.
    void Run(std::u16string_view script) {
        for (std::size_t i = 0; i < script.size();) {
            if (script[i] == u'{') {
                // A command ends at the first closing brace, so its text cannot contain one, and
                // an opening brace in a script must have its closing one.
                const auto close = script.find(u'}', i);
                Command(script.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                // A surrogate pair is typed as one key press: "7😀" in the step box must beep once,
                // not twice. A high half at the very end is sent alone.
                const std::size_t length =
                    script[i] >= 0xD800 && script[i] < 0xDC00 && i + 1 < script.size() ? 2 : 1;
                Typed(script.substr(i, length));
                i += length;
            }
        }
    }
};

// The log is UTF-8 with its entries joined by " | ", and it must match exactly, so an extra action
// fails a row just as a missing one does. `step` is what the step box shows at the end, given even
// where the row is not about the step.
struct Row {
    const char* name;
    std::u16string_view script;
    std::string_view log;
    std::u16string_view step;
};

void CheckRows(const char* group, std::initializer_list<Row> rows) {
    for (const Row& row : rows) {
        // A new window and model for each row, so that no focus, text or running timer carries
        // over. The step box starts at 1, which is why rows that leave it alone expect "1".
        Script script;
        script.Run(row.script);
        // Read from the window, not the model, to catch a step that was worked out but not written
        // to the box.
        const std::u16string step = script.window.Text(Id::SpinEdit1);
        if (script.window.log != row.log || step != row.step) {
            // The expected log is copied into a std::string because a string_view need not end in
            // a NUL, which %s relies on. A log that itself holds a NUL is compared in full but
            // printed only up to it.
            std::printf("FAIL: %s: %s\n  log:      %s\n  expected: %s\n  step box: '%s', "
                        "expected '%s'\n",
                        group, row.name, script.window.log.c_str(), std::string(row.log).c_str(),
                        Utf8(step).c_str(), Utf8(row.step).c_str());
            ++failures;
        }
    }
}

void StepBoxTyping() {
    // Entering by keyboard selects the 1 that is there, so typing 5 gives 5; entering by mouse
    // does not, so typing 7 gives 17. The range of -10 to 10 is applied on leaving for another
    // control, not while typing. A key step is clamped after it is taken: Up from 50 would be 51
    // and becomes 10, and an emptied box counts as -10, so Up gives -9.
    CheckRows(
        "the step box typed",
        {
            {"in range", u"{tab:SpinEdit1}5{value}{tab:mmoOkrypt}",
             "select all SpinEdit1 | value=5", u"5"},
            {"a plus sign kept", u"{tab:SpinEdit1}+5{value}{tab:mmoOkrypt}",
             "select all SpinEdit1 | value=5", u"+5"},
            {"50 reads 50, becomes 10 on leaving", u"{tab:SpinEdit1}50{value}{tab:mmoOkrypt}",
             "select all SpinEdit1 | value=50 | SpinEdit1=10", u"10"},
            {"-99 becomes -10 on leaving", u"{tab:SpinEdit1}-99{value}{tab:mmoOkrypt}",
             "select all SpinEdit1 | value=-99 | SpinEdit1=-10", u"-10"},
            {"emptied reads -10, stays empty", u"{tab:SpinEdit1}{bs}{value}{tab:mmoOkrypt}{value}",
             "select all SpinEdit1 | value=-10 | value=-10", u""},
            {"a lone sign reads -10, stays", u"{tab:SpinEdit1}-{value}{tab:mmoOkrypt}",
             "select all SpinEdit1 | value=-10", u"-"},
            {"Up at 10 stays 10", u"{tab:SpinEdit1}10{up}", "select all SpinEdit1 | SpinEdit1=10",
             u"10"},
            {"Down at -10 stays -10", u"{tab:SpinEdit1}-10{down}",
             "select all SpinEdit1 | SpinEdit1=-10", u"-10"},
            {"Up on an emptied box gives -9", u"{tab:SpinEdit1}{bs}{up}",
             "select all SpinEdit1 | SpinEdit1=-9", u"-9"},
            {"Up from 50 gives 10", u"{tab:SpinEdit1}50{up}", "select all SpinEdit1 | SpinEdit1=10",
             u"10"},
            {"Down steps", u"{tab:SpinEdit1}3{down}", "select all SpinEdit1 | SpinEdit1=2", u"2"},
            {"a letter beeps and is not taken", u"{tab:SpinEdit1}7a", "select all SpinEdit1 | beep",
             u"7"},
            {"Enter beeps", u"{tab:SpinEdit1}3{enter}", "select all SpinEdit1 | beep", u"3"},
            {"Space beeps", u"{tab:SpinEdit1}3 ", "select all SpinEdit1 | beep", u"3"},
            {"the user's decimal separator taken, reads -10",
             u"{tab:SpinEdit1}1,{value}{tab:mmoOkrypt}", "select all SpinEdit1 | value=-10", u"1,"},
            {"another decimal separator beeps", u"{tab:SpinEdit1}1.", "select all SpinEdit1 | beep",
             u"1"},
            {"Backspace taken", u"{tab:SpinEdit1}12{bs}", "select all SpinEdit1", u"1"},
            {"a full-width digit beeps", u"{tab:SpinEdit1}7\uFF15", "select all SpinEdit1 | beep",
             u"7"},
            {"an Arabic-Indic digit beeps", u"{tab:SpinEdit1}7\u0665",
             "select all SpinEdit1 | beep", u"7"},
            {"a character beyond the BMP beeps", u"{tab:SpinEdit1}7😀",
             "select all SpinEdit1 | beep", u"7"},
            {"a composed letter beeps", u"{tab:SpinEdit1}7{ime:é}", "select all SpinEdit1 | beep",
             u"7"},
            {"a composed number with a letter beeps whole", u"{tab:SpinEdit1}{ime:1a}",
             "select all SpinEdit1 | beep", u"1"},
            {"a composed number taken", u"{tab:SpinEdit1}{ime:12}", "select all SpinEdit1", u"12"},
            {"Alt with a letter of no button beeps", u"{tab:SpinEdit1}{alt+x}",
             "select all SpinEdit1 | beep", u"1"},
            {"Ctrl with a letter is the box's", u"{tab:SpinEdit1}{ctrl+v}", "select all SpinEdit1",
             u"1"},
            {"entered by the mouse, typing adds to the text", u"{click:SpinEdit1}7", "", u"17"},
            {"leaving for another window does not clamp", u"{tab:SpinEdit1}50{away}",
             "select all SpinEdit1", u"50"},
            {"a screen reader's step is brought into range", u"{a11y:50}", "SpinEdit1=10", u"10"},
            {"a screen reader's step from the far end", u"{a11y:-2147483648}", "SpinEdit1=-10",
             u"-10"},
        });
}

void StepBoxArrows() {
    // The first shot is asked for after 400 and each further one after 100. Holding down from 1
    // with two shots gives 0 and -1, and the release adds one more step to -2. With the pointer
    // off the arrow the shots still renew the timer but do not step, so the repeat goes on when
    // the pointer is back. Another button than the primary one starts nothing, not even the focus
    // change.
    CheckRows(
        "the step box's arrows",
        {
            {"an arrow steps on release, not on press", u"{hold:up}{value}{release}",
             "focus SpinEdit1 | timer 400 | value=1 | stop | SpinEdit1=2", u"2"},
            {"let go off the arrow: no step", u"{hold:up}{off}{release-off}",
             "focus SpinEdit1 | timer 400 | stop", u"1"},
            {"held: a step at each shot, one more on release", u"{hold:down}{tick}{tick}{release}",
             "focus SpinEdit1 | timer 400 | SpinEdit1=0 | timer 100 | SpinEdit1=-1 | timer 100 | "
             "stop | SpinEdit1=-2",
             u"-2"},
            {"held with the pointer off: pauses, goes on when back",
             u"{hold:up}{tick}{off}{tick}{tick}{on}{tick}{release}",
             "focus SpinEdit1 | timer 400 | SpinEdit1=2 | timer 100 | timer 100 | timer 100 | "
             "SpinEdit1=3 | timer 100 | stop | SpinEdit1=4",
             u"4"},
            {"held at 10 stays 10", u"{a11y:10}{clear}{hold:up}{tick}{release}",
             "focus SpinEdit1 | timer 400 | SpinEdit1=10 | timer 100 | stop | SpinEdit1=10", u"10"},
            {"from an emptied box an arrow starts at -10",
             u"{click:SpinEdit1}{bs}{hold:up}{release}",
             "focus SpinEdit1 | timer 400 | stop | SpinEdit1=-9", u"-9"},
            {"a typed 50 steps to 10, the focus staying", u"{tab:SpinEdit1}50{hold:down}{release}",
             "select all SpinEdit1 | focus SpinEdit1 | timer 400 | stop | SpinEdit1=10", u"10"},
            {"a press taken away: no step, a late shot ignored", u"{hold:up}{tick}{cancel}{tick}",
             "focus SpinEdit1 | timer 400 | SpinEdit1=2 | timer 100 | stop", u"2"},
            {"a release without a press does nothing", u"{release}", "", u"1"},
            {"a right or middle click on an arrow does not step", u"{hold:up:other}{release}", "",
             u"1"},
            {"held with another button: no repeat, no step",
             u"{hold:down:other}{tick}{tick}"
             u"{release}",
             "", u"1"},
            {"a screen reader's press steps once", u"{invoke:down}", "SpinEdit1=0", u"0"},
            {"pressed from the input box, the focus goes to the box",
             u"{hold:up}{release}{focus}{tab:mmoOkrypt}",
             "focus SpinEdit1 | timer 400 | stop | SpinEdit1=2 | focused SpinEdit1", u"2"},
        });
}

void Commands() {
    // A box is written only when its text changes, so a second identical conversion logs nothing.
    // Alt+K leaves the focus where it is, so a typed 50 is used as it stands, 65 + 50 = 115
    // turning A into s. An Ã with -185 gives 195 - 185 = 10, a line feed. When the output does not
    // fit, the old texts of both boxes must survive. Rows with a NUL need the sv suffix, without
    // which the view would end at it.
    CheckRows(
        "the commands",
        {
            {"Konvertera by a click", u"Abc xyz{click:cmdKonvertera}{text:mmoOkrypt}{focus}",
             "mmoKrypt=Bcd yz{ | text mmoOkrypt=Abc xyz | focused cmdKonvertera", u"1"},
            {"an empty input box empties the output box",
             u"{set:mmoKrypt:gammalt}{clear}{click:cmdKonvertera}", "mmoKrypt=", u"1"},
            {"twice the same leaves the output box alone", u"A{click:cmdKonvertera}{alt+k}",
             "mmoKrypt=B", u"1"},
            {"an emptied step box converts with -10",
             u"Klm{tab:SpinEdit1}{bs}{click:cmdKonvertera}", "select all SpinEdit1 | mmoKrypt=Abc",
             u""},
            {"Alt+K sees the step as typed, the box clamps later",
             u"A{tab:SpinEdit1}50{alt+k}{focus}{tab:mmoOkrypt}",
             "select all SpinEdit1 | mmoKrypt=s | focused SpinEdit1 | SpinEdit1=10", u"10"},
            {"a click sees the step clamped", u"A{tab:SpinEdit1}50{click:cmdKonvertera}",
             "select all SpinEdit1 | SpinEdit1=10 | mmoKrypt=K", u"10"},
            {"lines stay lines",
             u"{set:mmoOkrypt:Rad ett\r\nRad två}{clear}{a11y:3}{alt+k}"
             u"{text:mmoKrypt}",
             "SpinEdit1=3 | mmoKrypt=Udg hww\nUdg wyè | text mmoKrypt=Udg hww\r\nUdg wyè", u"3"},
            {"a NUL is shown as its picture, held as itself",
             u"{set:mmoOkrypt:öA}{clear}{a11y:10}{alt+k}{text:mmoKrypt}",
             "SpinEdit1=10 | mmoKrypt=␀K | text mmoKrypt=\0K"sv, u"10"},
            {"a lone line feed keeps its line",
             u"{set:mmoOkrypt:Ã}{clear}{tab:SpinEdit1}-185{alt+k}{text:mmoKrypt}",
             "select all SpinEdit1 | mmoKrypt=\n | text mmoKrypt=\n", u"-185"},
            {"lines ended by a line feed alone stay lines",
             u"{set:mmoOkrypt:rad ett\nrad två}{clear}{alt+k}{text:mmoKrypt}",
             "mmoKrypt=sbe fuu\nsbe uwæ | text mmoKrypt=sbe fuu\nsbe uwæ", u"1"},
            {"a lone carriage return pasted stays one, shown as its picture, copied as itself",
             u"{clip:a\rb}{alt+i}{text:mmoOkrypt}{alt+k}{select:mmoKrypt:0-3}{alt+o}",
             "paste mmoOkrypt | text mmoOkrypt=a\rb | mmoKrypt=b␍c | clipboard=b\rc", u"1"},
            {"a code Windows-1252 leaves undefined shown as its code",
             u"x€x{alt+k}{select:mmoKrypt:0-6}{copy:mmoKrypt}", "mmoKrypt=y⟨81⟩y | copied=y\u0081y",
             u"1"},
            {"a soft hyphen shown as its code", u"x¬x{alt+k}", "mmoKrypt=y⟨AD⟩y", u"1"},
            {"characters beyond Windows-1252 stay", u"aЖb😀{click:cmdKonvertera}", "mmoKrypt=bЖc😀",
             u"1"},
            {"a text set converts as its characters, not their pictures",
             u"{set:mmoOkrypt:\x01\x7F"
             u"A}{clear}{click:cmdKonvertera}{text:mmoKrypt}",
             "mmoKrypt=␁€B | text mmoKrypt=\x01€B", u"1"},
            {"a box edited since holds what it shows",
             u"{set:mmoOkrypt:\x01}{clear}{text:mmoOkrypt}{click:mmoOkrypt}A{text:mmoOkrypt}",
             "text mmoOkrypt=\x01 | text mmoOkrypt=␁A", u"1"},
            {"Töm empties both boxes, the step stays",
             u"A{click:cmdKonvertera}{tab:SpinEdit1}-3{click:cmdErase}",
             "mmoKrypt=B | select all SpinEdit1 | mmoOkrypt= | mmoKrypt=", u"-3"},
            {"Töm with empty boxes rewrites nothing", u"{click:cmdErase}", "", u"1"},
            {"Kopiera copies the selection's characters",
             u"{set:mmoKrypt:a\x01\0\u00A0"
             u"b\r\nc\rd}{clear}{select:mmoKrypt:0-9}"
             u"{click:cmdKopiera}"sv,
             "clipboard=a\x01␀\u00A0"
             "b\nc\rd",
             u"1"},
            {"Kopiera copies only the part selected",
             u"{set:mmoKrypt:a\x01\0\u00A0"
             u"b\r\nc\rd}{clear}{select:mmoKrypt:3-7}"
             u"{click:cmdKopiera}"sv,
             "clipboard=\u00A0"
             "b\nc",
             u"1"},
            {"Kopiera through half a character copies it whole",
             u"{set:mmoKrypt:x😀y}{clear}{select:mmoKrypt:0-2}{click:cmdKopiera}", "clipboard=x😀",
             u"1"},
            {"Kopiera with nothing selected leaves the clipboard",
             u"{set:mmoKrypt:resultat}{clear}{click:cmdKopiera}", "", u"1"},
            {"Ctrl+C in the box copies what Kopiera does",
             u"{set:mmoKrypt:a\x02"
             u"b}{clear}{select:mmoKrypt:1-3}{copy:mmoKrypt}",
             "copied=\x02"
             "b",
             u"1"},
            {"Klistra in pastes into the input box", u"{click:cmdKlistrain}", "paste mmoOkrypt",
             u"1"},
            {"Avsluta closes the window", u"Text{click:cmdAvsluta}", "close", u"1"},
            {"a result too large: shown in Swedish, the output box as it was",
             u"{set:mmoKrypt:G÷stub}{set:mmoOkrypt:Andra}{clear}{room:3}{click:cmdKonvertera}"
             u"{text:mmoKrypt}{text:mmoOkrypt}",
             "error Vridomat: Minnet räcker inte för den här texten. | text mmoKrypt=G÷stub | "
             "text mmoOkrypt=Andra",
             u"1"},
            {"a failed paste is shown with its own message", u"{failpaste}{click:cmdKlistrain}",
             "error Vridomat: Urklippet är upptaget", u"1"},
        });
}

// What a screen reader is told as each command ends, wherever the focus is.
void Heard() {
    // Inside the function this name stands for the row type and hides the function itself. Speech
    // has its own record in the window, `said`, apart from the log of actions.
    struct Heard {
        const char* name;
        std::u16string_view script;
        std::string_view said;
    };
    // A repeated conversion is announced again although it writes nothing, since the user could
    // not otherwise tell that the key worked. A command that fails says nothing here, because its
    // error box already speaks; closing the window is silent too.
    for (const Heard& row : std::initializer_list<Heard>{
             {"Konvertera", u"A{alt+k}", "Texten är konverterad."},
             {"Konvertera twice, heard twice", u"A{alt+k}{click:cmdKonvertera}",
              "Texten är konverterad. | Texten är konverterad."},
             {"Kopiera of a selection", u"{set:mmoKrypt:ab}{select:mmoKrypt:0-1}{alt+o}",
              "Kopierat."},
             {"Kopiera with nothing selected", u"{set:mmoKrypt:ab}{alt+o}",
              "Ingenting är markerat i Ändrad text."},
             {"Klistra in", u"{alt+i}", "Inklistrat."},
             {"Klistra in without a text", u"{notext}{alt+i}", "Urklipp har ingen text."},
             {"Töm textrutor", u"A{tab:cmdErase} ", "Textrutorna är tömda."},
             {"a failed command: only its error box", u"{room:0}A{alt+k}", ""},
             {"a failed paste: only its error box", u"{failpaste}{alt+i}", ""},
             {"Avsluta: nothing", u"{alt+a}", ""},
         }) {
        // A fresh window for each row, so no {clear} is needed after {set:...}: setting a text
        // adds to the log but not to what is said.
        Script script;
        script.Run(row.script);
        if (script.window.said != row.said) {
            std::printf("FAIL: what is heard: %s\n  said:     %s\n  expected: %s\n", row.name,
                        script.window.said.c_str(), std::string(row.said).c_str());
            ++failures;
        }
    }
}

void Keys() {
    // On a button a bare letter works as it would with Alt, and the focus stays put: k on
    // cmdAvsluta converts. In the input box the same letter is text, so the model has to look at
    // the focus before it treats a letter as a command. Ctrl with the letter presses nothing.
    // Space on a button is left to the control, which does the pressing, while Enter in the boxes
    // presses no button.
    CheckRows(
        "the keys",
        {
            {"Enter presses the focused button", u"A{tab:cmdKonvertera}{enter}{focus}",
             "mmoKrypt=B | focused cmdKonvertera", u"1"},
            {"Space is the focused button's own, which presses it", u"A{tab:cmdKonvertera} ",
             "mmoKrypt=B", u"1"},
            {"the letter alone on a button presses its button, the focus staying",
             u"A{tab:cmdAvsluta}k{focus}", "mmoKrypt=B | focused cmdAvsluta", u"1"},
            {"a capital letter alone too", u"A{tab:cmdAvsluta}K", "mmoKrypt=B", u"1"},
            {"a letter of no button on a button does nothing", u"A{tab:cmdAvsluta}x", "", u"1"},
            {"the letter alone in the input box types it", u"k{text:mmoOkrypt}", "text mmoOkrypt=k",
             u"1"},
            {"Alt+K from the input box", u"A{alt+k}{focus}", "mmoKrypt=B | focused mmoOkrypt",
             u"1"},
            {"Alt with a capital letter", u"A{alt+K}", "mmoKrypt=B", u"1"},
            {"Alt+T", u"A{alt+t}", "mmoOkrypt=", u"1"},
            {"Alt+A", u"{alt+a}", "close", u"1"},
            {"Alt+I", u"{alt+i}", "paste mmoOkrypt", u"1"},
            {"Alt+O", u"{set:mmoKrypt:ab}{clear}{select:mmoKrypt:0-1}{tab:mmoKrypt}{alt+o}",
             "clipboard=a", u"1"},
            {"Alt with a letter of no button types nothing", u"{alt+x}{text:mmoOkrypt}",
             "text mmoOkrypt=", u"1"},
            {"Ctrl with a button's letter presses nothing", u"A{tab:cmdKonvertera}{ctrl+k}", "",
             u"1"},
            {"Escape on a button presses nothing", u"A{tab:cmdKonvertera}{esc}", "", u"1"},
            {"Escape in the input box does nothing", u"A{esc}{text:mmoOkrypt}", "text mmoOkrypt=A",
             u"1"},
            {"Enter in the input box makes a line", u"A{enter}B{text:mmoOkrypt}",
             "text mmoOkrypt=A\r\nB", u"1"},
            {"Enter in the output box presses nothing", u"A{tab:mmoKrypt}{enter}", "", u"1"},
            {"Up in the input box is the box's", u"{up}{down}", "", u"1"},
        });
}

} // namespace

// Each row builds its own window, so the groups can run in any order. All of them run even after a
// failure, and the count covers them together.
int main() {
    StepBoxTyping();
    StepBoxArrows();
    Commands();
    Keys();
    Heard();
    if (failures > 0) {
        std::printf("%d failed\n", failures);
        return 1;
    }
    std::printf("the form model holds\n");
    return 0;
}

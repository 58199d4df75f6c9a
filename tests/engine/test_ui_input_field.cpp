// The input field: typed text in any script through the platform's text input, input-method composition, the
// caret and its editing keys, the content type and limit, and how an edit ends.
#include <string>
#include <vector>

#include "engine/core/draw_sources.h"
#include "engine/core/input.h"
#include "engine/render/utf8.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "test_ui_controls_fixture.h"

namespace engine {
namespace {

// Puts one InputField through simulated clicks, key taps and typed text, then checks its text,
// label, caret and events. The field takes typed text after a click has given it the keyboard, so
// the tests click first; Type and the fixture's Tap then pass their input through whole frames.
// Listeners for change, submit and end of edit write to one shared log, which lets a test compare
// the order of events as well as their values.
class InputFieldTest : public testing::ControlsScene {
 protected:
  // The base SetUp comes first, because the objects made here hang under its canvas and the clicks
  // need its event system.
  void SetUp() override {
    ControlsScene::SetUp();
    GameObject* go = MakeImage("field", canvas, {600, 60});
    field = go->AddComponent<InputField>();
    GameObject* label = MakeUi("label", go, {580, 60});
    field->textComponent = label->AddComponent<Text>();
    field->textComponent->fontSize = 30;
    field->textComponent->alignment = TextAlign::MiddleLeft;
    GameObject* hint = MakeUi("placeholder", go, {580, 60});
    field->placeholder = hint->AddComponent<Text>();
    // A second target to click, so a test can take the keyboard away. Its offset of 300 is more
    // than both heights together (60 + 200), which keeps it clear of the field.
    elsewhere = MakeImage("elsewhere", canvas, {200, 200}, {0, 300});
    field->onValueChanged.AddListener([this](const std::string& t) { log.push_back("changed " + t); });
    field->onEndEdit.AddListener([this](const std::string& t) { log.push_back("end " + t); });
    field->onSubmit.AddListener([this](const std::string& t) { log.push_back("submit " + t); });
  }
  // Capturing by reference is fine here: Frame calls the function before it returns.
  void Type(const std::string& utf8) {
    Frame([&] { Input::FeedText(utf8); });
  }
  // The caret's drawn rectangle, if it is drawn this frame.
  const DrawCommand* DrawnCaret() {
    // The list is a member because the returned pointer points into it. The next call clears it,
    // so a test must copy what it needs from an earlier result first.
    drawn.Clear();
    DrawSources::DrawAll(drawn, Screen::size());
    const Image* caret = nullptr;
    // Runs at most once, since the step sets t to null; it looks through the label's direct
    // children for the caret.
    for (Transform* t = field->textComponent->gameObject()->transform(); t && !caret; t = nullptr)
      for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->name() == "Caret")
          caret = t->GetChild(i)->gameObject()->GetComponent<Image>();
    if (!caret) return nullptr;
    const RectF at = caret->rectTransform()->GetScreenRect();
    // An existing caret object may still not be drawn, as in the dark half of a blink, so it
    // counts only if a command has its exact rectangle and no sprite name.
    for (const DrawCommand& c : drawn.commands)
      if (c.rect == at && c.sprite.empty()) return &c;
    return nullptr;
  }

  GameObject* elsewhere = nullptr;
  InputField* field = nullptr;
  std::vector<std::string> log;
  DrawList drawn;
};

TEST_F(InputFieldTest, TextTypedInEveryScriptIsTakenByCodePointAndTheLimitCountsCodePoints) {
  struct Case {
    const char* script;
    std::vector<std::string> typed;  // one frame each, as the platform delivers it
    // 0 sets no limit. With 3, the two Chinese chunks of two characters each are cut after the
    // third character, which is nine bytes of UTF-8.
    std::size_t limit;
    std::string expected;  // after typing
    std::string afterBackspace;
  };
  // In the broken bytes case the controls (U+0001, tab, newline, U+0085) and the stray bytes FF
  // and C3 are dropped, leaving "abc". Some literals are split after a hex escape because a
  // following letter such as c would be read as another hex digit.
  const Case cases[] = {
      {"Latin", {"Zo", "\xC3\xAB"}, 0, "Zo\xC3\xAB", "Zo"},
      {"markup", {"<b>x", "</b>"}, 0, "<b>x</b>", "<b>x</b"},
      {"control characters and broken bytes",
       {"a\x01\tb\xff\xC3",
        "\n\xC2\x85"
        "c"},
       0,
       "abc",
       "ab"},
      {"Chinese",
       {"\xE4\xBD\xA0\xE5\xA5\xBD", "\xE4\xB8\x96\xE7\x95\x8C"},
       3,  // 你好 世界
       "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96",
       "\xE4\xBD\xA0\xE5\xA5\xBD"},
      {"Thai",
       {"\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1", "\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5"},
       0,  // สวั สดี
       "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5",
       "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94"},  // the vowel mark alone goes
      {"Russian",
       {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\xB2\xD0\xB5\xD1\x82"},
       4,  // При вет
       "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2",
       "\xD0\x9F\xD1\x80\xD0\xB8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The cases share one field, so each starts from an empty text and its own limit.
    field->SetTextWithoutNotify("");
    field->characterLimit = c.limit;
    Click(field->gameObject());
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputActive()) << "the platform's text input runs while the field has the keyboard";
    for (const std::string& chunk : c.typed) Type(chunk);
    EXPECT_EQ(field->text(), c.expected);
    EXPECT_EQ(field->textComponent->text(), c.expected) << "shown as typed";
    // If the tags were taken as markup, "<b>x</b>" would count one character and not eight.
    EXPECT_EQ(field->textComponent->cachedTextGenerator().characterCount(), DecodeUtf8(c.expected).size())
        << "every character shows, markup included";
    Tap(keys::Backspace);
    EXPECT_EQ(field->text(), c.afterBackspace);
    // Losing the keyboard also stops the platform's text input, and the next case starts from an
    // unfocused field.
    Click(elsewhere);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::textInputActive());
  }
}

TEST_F(InputFieldTest, TheCompositionShowsAtTheCaretUntilTheInputMethodCommitsIt) {
  Click(field->gameObject());
  Type("ab");
  // Puts the caret between a and b, so the composition has to appear inside the text and not at
  // its end.
  Tap(keys::Left);
  Frame([] { Input::FeedComposition("ni"); });
  EXPECT_EQ(field->text(), "ab") << "a composition is not typed text yet";
  EXPECT_EQ(field->textComponent->text(), "anib");
  Tap(keys::Backspace);
  EXPECT_EQ(field->text(), "ab") << "the editing keys belong to the input method while it composes";
  Frame([] { Input::FeedText("\xE4\xBD\xA0"); });  // the method commits 你
  EXPECT_EQ(field->text(),
            "a\xE4\xBD\xA0"
            "b");
  EXPECT_EQ(field->textComponent->text(), field->text());
  // Counted in code points: after a and 你 the caret is at 2, though that is four bytes in.
  EXPECT_EQ(field->caretPosition(), 2u);
  EXPECT_EQ(field->placeholder->enabled(), false);
}

TEST_F(InputFieldTest, TheCaretMovesAndBackspaceAndDeleteTakeOneCodePointEitherSide) {
  Click(field->gameObject());
  Type(
      "ab\xC3\xA9"
      "c");  // abéc
  // Two steps left from the end of abéc put the caret at 2. X goes in there and moves it to 3, so
  // Delete takes the é after it, both of its bytes at once.
  Tap(keys::Left);
  Tap(keys::Left);
  Type("X");
  EXPECT_EQ(field->text(),
            "abX\xC3\xA9"
            "c");
  Tap(keys::Delete);
  EXPECT_EQ(field->text(), "abXc");
  Tap(keys::Home);
  Tap(keys::Backspace);
  EXPECT_EQ(field->text(), "abXc") << "nothing before the start";
  Type("-");
  Tap(keys::End);
  // A held Backspace repeats.
  Frame([] { Input::FeedKey(keys::Backspace, true); });
  // The text is "-abXc" by now. The press takes c, the repeat takes X and the release takes
  // nothing, which leaves three characters with the caret behind them.
  Frame([] { Input::FeedKeyRepeat(keys::Backspace); });
  Frame([] { Input::FeedKey(keys::Backspace, false); });
  EXPECT_EQ(field->text(), "-ab");
  EXPECT_EQ(field->caretPosition(), 3u);
}

TEST_F(InputFieldTest, AnIntegerFieldTakesDigitsAndOneLeadingMinusWhetherTypedOrSet) {
  field->contentType = InputField::ContentType::IntegerNumber;
  // The x is no digit and the minus would follow the 4, so both are dropped; setting the text
  // filters it as typing does.
  field->set_text("x4-2");
  EXPECT_EQ(field->text(), "42");
  Click(field->gameObject());
  Type("1a-");
  EXPECT_EQ(field->text(), "421");
  Tap(keys::Home);
  Type("-");
  EXPECT_EQ(field->text(), "-421");
  Tap(keys::Home);
  // The caret stands before the minus: the 7 would put a digit in front of it and the typed minus
  // would be a second one, so neither goes in.
  Type("7-");
  EXPECT_EQ(field->text(), "-421") << "one minus, at the start, and no digit before it";
}

TEST_F(InputFieldTest, ReturnSubmitsEscapeTakesTheEditBackAndAClickElsewhereEndsIt) {
  field->SetTextWithoutNotify("old");
  Type("ignored");
  EXPECT_EQ(field->text(), "old") << "nothing is taken before the field has the keyboard";
  Click(field->gameObject());
  Type("!");
  Tap(keys::Return);
  EXPECT_FALSE(field->isFocused());
  // Return has ended the edit, so this text reaches no field and adds nothing to the log.
  Type("?");
  EXPECT_EQ(log, (std::vector<std::string>{"changed old!", "submit old!", "end old!"}));

  log.clear();
  Click(field->gameObject());
  Tap(keys::Backspace);
  Tap(keys::Escape);
  EXPECT_EQ(field->text(), "old!");
  // Escape puts back the text the edit began with, which is itself a change, and then ends the
  // edit without a submit.
  EXPECT_EQ(log, (std::vector<std::string>{"changed old", "changed old!", "end old!"}));

  log.clear();
  Click(field->gameObject());
  Type("1");
  Click(elsewhere);
  EXPECT_EQ(log, (std::vector<std::string>{"changed old!1", "end old!1"}));

  // One field has the keyboard at a time: selecting another ends this one's edit.
  auto* other = MakeImage("other", canvas, {300, 60}, {0, -200})->AddComponent<InputField>();
  Click(field->gameObject());
  Click(other->gameObject());
  Type("b");
  EXPECT_EQ(field->text(), "old!1");
  EXPECT_EQ(other->text(), "b");
  EXPECT_TRUE(Input::textInputActive());
  // The other field has no listeners here, so its b leaves no entry and the last one is still this
  // field's.
  EXPECT_EQ(log.back(), "end old!1");
}

TEST_F(InputFieldTest, TheCaretIsDrawnAfterTheTextWhileTheFieldHasTheKeyboardAndTheInputMethodIsPlacedThere) {
  EXPECT_TRUE(field->placeholder->enabled());
  Click(field->gameObject());
  const DrawCommand* atStart = DrawnCaret();
  ASSERT_NE(atStart, nullptr);
  // Copied now, because the next DrawnCaret call clears the list that atStart points into.
  const float startX = atStart->rect.x;
  Type("wide text");
  const DrawCommand* after = DrawnCaret();
  ASSERT_NE(after, nullptr) << "typing keeps the caret lit";
  EXPECT_GT(after->rect.x, startX + 50) << "the caret follows the text";
  EXPECT_FALSE(field->placeholder->enabled());
  EXPECT_EQ(Input::textInputRect(), after->rect) << "the input method's window goes by the caret";

  const RectF label = Rect(field->textComponent->gameObject())->GetScreenRect();
  // Presses and releases at one point, halfway down the label, so only x decides where the caret
  // goes.
  auto pressAt = [&](float x) {
    events->SimulatePointer({x, label.y + label.h / 2}, true);
    events->SimulatePointer({x, label.y + label.h / 2}, false);
    TakePointerFrames();
  };
  pressAt(label.x + 2);
  EXPECT_EQ(field->caretPosition(), 0u) << "a press before the text puts the caret at its start";
  // Halfway along the drawn text. Letter widths differ, so the test accepts any position from 3 to
  // 7 out of nine characters.
  pressAt((startX + after->rect.x) / 2);
  EXPECT_GT(field->caretPosition(), 2u);
  EXPECT_LT(field->caretPosition(), 8u) << "and one inside it between the characters there";
  pressAt(label.x + label.w - 2);
  EXPECT_EQ(field->caretPosition(), 9u);

  FramesFor(0.75);  // off from half a blink period after the last key
  EXPECT_EQ(DrawnCaret(), nullptr);
  Click(elsewhere);
  FramesFor(1.2);
  EXPECT_EQ(DrawnCaret(), nullptr) << "no caret without the keyboard";
}

TEST_F(InputFieldTest, TheCaretFollowsItsLabelWhenTheLabelChangesBetweenKeys) {
  Click(field->gameObject());
  Type("abc");
  const DrawCommand* typed = DrawnCaret();
  ASSERT_NE(typed, nullptr);
  const float leftX = typed->rect.x;

  field->textComponent->alignment = TextAlign::MiddleRight;
  // A frame without input: the caret has to move because its label changed, not because of a key.
  Frame();
  const DrawCommand* right = DrawnCaret();
  ASSERT_NE(right, nullptr);
  EXPECT_GT(right->rect.x, leftX + 300) << "at the end of the text, now at the label's right edge";
  const float rightX = right->rect.x;

  // The label shrinks from 580 to 300 about its centre, so each side edge comes in by (580 - 300)
  // / 2 = 140.
  Rect(field->textComponent->gameObject())->set_sizeDelta({300, 60});
  Frame();
  const DrawCommand* narrower = DrawnCaret();
  ASSERT_NE(narrower, nullptr);
  EXPECT_NEAR(narrower->rect.x, rightX - 140, 2) << "the label's right edge came 140 in";
}

TEST_F(InputFieldTest, ATextWiderThanTheFieldShowsTheStretchAroundTheCaret) {
  Text* label = field->textComponent.get();
  const std::string digits = "0123456789";
  std::string typed;
  for (int i = 0; i < 8; ++i) typed += digits;
  Click(field->gameObject());
  Type(typed);
  ASSERT_EQ(field->text(), typed);
  const float room = Rect(label->gameObject())->rect().w;
  // The label holds just the stretch in view, while text() keeps all 80 digits. The copy is kept
  // to compare with after Home and End.
  const std::string tail = label->text();
  EXPECT_LT(tail.size(), typed.size()) << "not all of it fits";
  EXPECT_TRUE(typed.ends_with(tail)) << "the caret at the end keeps the end in view";
  EXPECT_LE(label->preferredWidth(), room);
  Tap(keys::Home);
  EXPECT_TRUE(typed.starts_with(label->text()));
  EXPECT_LE(label->preferredWidth(), room);
  Tap(keys::End);
  EXPECT_EQ(label->text(), tail);
  Click(elsewhere);
  EXPECT_TRUE(typed.starts_with(label->text())) << "at rest the field shows its start";
  EXPECT_EQ(field->text(), typed);
}

}  // namespace
}  // namespace engine

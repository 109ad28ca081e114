// The real shell screens, headless: every label fits its rect and reads a real text in every
// language and screen size, and taps on the buttons drive the menu, settings and profile.
#include "ShellFixture.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/BestFitText.h"
#include "engine/headless/FrameCapture.h"
#include "scenes/Scenes.h"
#include "shell/Ctrl_AvatarSpine.h"
#include "shell/Ctrl_Menu.h"
#include "shell/Ctrl_Profile.h"
#include "shell/Ctrl_Settings.h"
#include "shell/GameTextsContainer.h"
#include "shell/TextCodes.h"

#include <set>

namespace {

// Runs the real splash, menu and panels headless and works them as a player does, by taps and keys
// aimed at objects found by name. LaunchToMenu builds a fresh engine and waits until the curtain
// is gone; TapOn then turns a UI object into a screen position, and the tests read the result from
// the singletons, the labels and the stored prefs. Tests that measure text with the real font keep
// a FrameCapture alive, since without one labels are sized by an estimate. Renaming a scene object
// breaks the lookups here.
class ScreensTest : public ShellFixture {
protected:
    void LaunchToMenu(int width = 1280, int height = 720) {
        runner.reset();
        // The old runner is destroyed first; assigning straight from make_unique would build the
        // new one while the old one was still alive.
        runner = std::make_unique<eng::HeadlessRunner>(width, height, 60, 777);
        // Reopened for the new runner before the scenes load, so the splash and menu start from
        // what is stored.
        eng::ReopenPrefsForTests();
        scenes::RegisterAll();
        runner->LoadScene(scenes::kSplashScene);
        ASSERT_TRUE(runner->RunUntil([] { return Ctrl_Menu::Instance && eng::SceneManager::activeSceneName() == "Menu"; }, 600));
        runner->StepSeconds(1.0f);   // the curtain has opened
        ASSERT_FALSE(GameManager::Instance->goTransicion->activeSelf());
    }

    // Reports a missing object but still returns null, so a caller that goes on to use the pointer
    // has to check it or accept a crash.
    static eng::GameObject* Find(const char* name) {
        eng::GameObject* go = eng::GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go;
    }

    // Taps the centre of a UI object on the screen.
    void TapOn(const char* name) {
        eng::GameObject* go = Find(name);
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->activeInHierarchy()) << name;
        // The tap goes through the screen position instead of calling the button, so the layout is
        // tested along with the handler. The step after it gives the screen a frame to react
        // before the caller looks.
        const glm::vec2 at = go->GetComponent<eng::RectTransform>()->worldRect().center();
        runner->Tap(at.x, at.y);
        runner->Step();
    }

    // Returns the text of the label on the object or below it. A missing object or label yields a
    // marker text instead of a crash, so an equality check fails with a readable message.
    static std::string TextOf(const char* name) {
        eng::GameObject* go = eng::GameObject::Find(name);
        auto* label = go ? go->GetComponentInChildren<eng::Text>() : nullptr;
        return label ? label->text : "<no label>";
    }

    // Reads the expected text straight from the table, independent of the labels under test.
    static std::string Lookup(LanguageCode language, const char* code) {
        return GameManager::Instance->textsContainer_->texts_.GetText(language, code);
    }
};

struct ScreenSize {
    int width, height;
};

class ScreensFitTest : public ScreensTest, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(ScreensFitTest, EveryLabelOfMenuAndPanelsFitsAndReadsARealTextInEveryLanguage) {
    const ScreenSize size = GetParam();
    eng::FrameCapture fonts(size.width, size.height);   // labels measure with the real font
    ASSERT_TRUE(fonts.Valid());
    LaunchToMenu(size.width, size.height);
    Ctrl_Menu* menu = Ctrl_Menu::Instance.Get();
    // The rating popup may have opened with the menu; it gets its own pass below.
    menu->goRate->SetActive(false);
    // The menu has no panel to switch on, so its entry is null and the loop leaves every panel
    // closed for it.
    const struct {
        const char* name;
        eng::GameObject* panel;
    } screens[] = {{"menu", nullptr},
                   {"profile", menu->profile->gameObject()},
                   {"settings", menu->settings->gameObject()},
                   {"rate", menu->goRate.Get()}};
    for (LanguageCode language : kAllLanguageCodes) {
        // Sets the language directly, without the settings screen's own handling, so nothing is
        // stored and the settings panel needs its explicit refresh below.
        GameManager::Instance->language_ = language;
        for (const auto& screen : screens) {
            if (screen.panel) screen.panel->SetActive(true);
            // Gives an opening panel time to settle before its labels are measured.
            runner->StepSeconds(0.4f);
            if (screen.panel == menu->settings->gameObject()) menu->settings->ActualizarIdiomaSinBanderas();
            runner->Step();
            int labels = 0;
            for (const char* root : {"Menu", "MenuPanels"}) {
                for (eng::Text* label : Find(root)->GetComponentsInChildren<eng::Text>()) {
                    ++labels;
                    const std::string where = std::string(screen.name) + " " + std::string(LanguageCodeName(language)) +
                                              " '" + label->gameObject()->name + "': \"" + label->text + "\"";
                    // These three texts are what a label shows when its lookup went wrong; any of
                    // them means a missing translation or a wrong code.
                    EXPECT_EQ(label->text.find("Key Not Found"), std::string::npos) << where;
                    EXPECT_NE(label->text, "Missing") << where;
                    EXPECT_NE(label->text, "NoTextFound") << where;
                    EXPECT_TRUE(scenes::BestFitText::Fits(*label))
                        << where << " wants " << label->PreferredSize(label->wrap ? label->rectTransform()->size().x : 0).x
                        << "x" << label->PreferredSize(label->wrap ? label->rectTransform()->size().x : 0).y << " in "
                        << label->rectTransform()->size().x << "x" << label->rectTransform()->size().y;
                }
            }
            // Without this, a renamed root or an empty panel would pass because there was nothing
            // to check.
            EXPECT_GT(labels, 5) << screen.name;
            // The check measures with the real font: a caption far too long for its button fails it.
            eng::Text* play = Find("Play")->GetComponentInChildren<eng::Text>();
            const std::string kept = play->text;
            // No frame runs between this change and the check, so BestFitText cannot shrink the
            // caption first. The old text is put back for the passes that follow.
            play->SetText(std::string(120, 'W'));
            EXPECT_FALSE(scenes::BestFitText::Fits(*play));
            play->SetText(kept);
            if (screen.panel) screen.panel->SetActive(false);
        }
    }
}

// A label fitted with the estimate (no font yet) is fitted again once the real font measures it:
// wide letters the estimate takes for half the font size each must shrink then.
TEST_F(ScreensTest, LabelsFitAgainWhenTheRealFontArrives) {
    // No FrameCapture exists yet, so the first fit has to use the estimate.
    LaunchToMenu();
    eng::GameObject* go = eng::GameObject::Create("Wide", &Find("Menu")->transform);
    go->AddComponent<eng::RectTransform>()->SetSizeDelta({100, 34});
    auto* label = go->AddComponent<eng::Text>();
    label->SetText("WWWWWW");
    label->SetFontSize(26);
    // Without wrapping the six letters cannot break into lines; shrinking is the only way to fit
    // the width.
    label->wrap = false;
    go->AddComponent<scenes::BestFitText>(26, 8);
    runner->Step(2);
    // The estimate comes to 6 * 26 * 0.5 = 78, under the 100 available, so the size stays.
    ASSERT_EQ(label->fontSize, 26);   // the estimate: six letters of half the size fit in 100
    eng::FrameCapture fonts(1280, 720);
    ASSERT_TRUE(fonts.Valid());
    // One frame with the real font has to be enough for the new fit, with the text itself
    // unchanged.
    runner->Step();
    EXPECT_LT(label->fontSize, 26);
    EXPECT_TRUE(scenes::BestFitText::Fits(*label)) << label->fontSize;
}

// A 16:9 screen, a much wider one and a 4:3 one, since a layout can fit one shape and overflow in
// another. The tests are named after the size, such as 1280x720.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreensFitTest,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{2340, 1080}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(ScreensTest, PlayTapReachesTheMatchBehindTheCurtain) {
    LaunchToMenu();
    audio.ClearRecords();
    // Read before the tap, which itself steps a frame; the time checked below is therefore a lower
    // bound and not an exact 600 ms.
    const std::int64_t start = eng::Engine::Get().clock().realTime();
    TapOn("Play");
    GameManager* manager = GameManager::Instance.Get();
    EXPECT_TRUE(manager->goTransicion->activeSelf());   // the curtain closes over the menu
    EXPECT_TRUE(manager->goTransicion->GetComponent<eng::Animator>()->IsInState("Closing"));
    EXPECT_TRUE(manager->tuto_activo);                   // the first play is the tutorial
    ASSERT_TRUE(runner->RunUntil([] { return eng::SceneManager::activeSceneName() == "PruebaMapa 1"; }, 120));
    EXPECT_GE(eng::Engine::Get().clock().realTime() - start, 600'000);
    // The curtain's sound plays twice for one change of scene, while the button clicks once.
    EXPECT_EQ(PlaysOf("curtain_close"), 2);
    EXPECT_EQ(PlaysOf("click"), 1);
}

TEST_F(ScreensTest, LanguageArrowStepsThroughAllEightLanguagesAndTheLabelsFollow) {
    LaunchToMenu();
    TapOn("SettingsButton");
    runner->StepSeconds(0.3f);
    ASSERT_TRUE(Ctrl_Menu::Instance->settings->gameObject()->activeSelf());
    std::set<LanguageCode> seen;
    const LanguageCode first = GameManager::Instance->language_;
    // Eight taps that give eight different languages and end on the first one prove that the arrow
    // visits each language once and wraps around.
    for (int i = 0; i < 8; ++i) {
        TapOn("LanguageNext");
        runner->Step(2);
        const LanguageCode now = GameManager::Instance->language_;
        seen.insert(now);
        // The choice is stored on each tap, by the language's code name; the empty default would
        // show a pref that was never written.
        EXPECT_EQ(eng::Prefs().GetString("idioma", ""), std::string(LanguageCodeName(now)));
        EXPECT_EQ(TextOf("Music"), Lookup(now, kTextMusic)) << LanguageCodeName(now);
        // The Play label belongs to the menu behind the panel, so labels outside the settings have
        // to follow as well.
        EXPECT_EQ(TextOf("Play"), Lookup(now, kTextPlay)) << LanguageCodeName(now);
        EXPECT_NE(TextOf("LanguageName"), "") << LanguageCodeName(now);
    }
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(GameManager::Instance->language_, first);   // round the list once
    TapOn("LanguagePrevious");
    EXPECT_NE(GameManager::Instance->language_, first);
}

TEST_F(ScreensTest, NameTypedInTheProfileIsStoredAndShownInTheMenu) {
    LaunchToMenu();
    TapOn("ProfileButton");
    runner->StepSeconds(0.3f);
    Ctrl_Profile* profile = Ctrl_Profile::Instance.Get();
    ASSERT_NE(profile, nullptr);
    const std::string before = profile->iName->text();
    // The field opens with the stored name, not with an empty text.
    EXPECT_EQ(before, platform::SecurePrefs().GetString("nombre", ""));
    TapOn("NameField");
    // size() counts bytes, so a name with accented UTF-8 letters gets more presses than it has
    // characters, and never fewer.
    for (std::size_t i = 0; i < before.size(); ++i) runner->Key(eng::Key::Backspace);
    // The tags are there to show that the name is kept as plain text: a label with rich text on
    // would treat them as markup and show only the name.
    runner->Text("<b>Ana</b>");
    runner->Key(eng::Key::Return);
    runner->Step();
    EXPECT_EQ(profile->iName->text(), "<b>Ana</b>");
    EXPECT_EQ(platform::SecurePrefs().GetString("nombre", ""), "<b>Ana</b>");
    EXPECT_EQ(Ctrl_Menu::Instance->txtNombre->text, "<b>Ana</b>");   // as typed, tags shown
    EXPECT_FALSE(Ctrl_Menu::Instance->txtNombre->richText);
    // Both stores are opened again, so the name read next comes from what was saved and not from
    // memory.
    eng::ReopenPrefsForTests();
    platform::InitSecurePrefsFromConfig();
    EXPECT_EQ(platform::SecurePrefs().GetString("nombre", ""), "<b>Ana</b>");   // saved

    TapOn("Close");
    // The panel is given time to close before it counts as inactive.
    runner->StepSeconds(0.6f);
    EXPECT_FALSE(profile->gameObject()->activeSelf());
}

TEST_F(ScreensTest, AvatarCardTapSelectsTheAvatarForTheMenuFigure) {
    LaunchToMenu();
    TapOn("ProfileButton");
    runner->StepSeconds(0.3f);
    TapOn("Card Dorwent");
    runner->Step(2);
    EXPECT_EQ(GameManager::Instance->avatarSelect->avatar, Avatar::eAvatar::dorwent);
    // Stored avatars count from 1 and the figure list from 0, so avatar 3 is the figure at index
    // 2, both in the menu and in the profile.
    EXPECT_EQ(platform::SecurePrefs().GetInt("avatar", 0), 3);
    const auto& figures = Ctrl_Menu::Instance->lAvatarSpines;
    ASSERT_EQ(figures.size(), 4u);
    for (std::size_t i = 0; i < figures.size(); ++i)
        EXPECT_EQ(figures[i]->gameObject()->activeSelf(), i == 2) << i;   // figure i is avatar i + 1
    // Selecting the avatar also starts its greeting on the profile's own figure, which is separate
    // from the menu's.
    EXPECT_EQ(Ctrl_Profile::Instance->lAvatarSpines[2]->skeleton->GetCurrent(0)->animation, "idleStart");
    EXPECT_TRUE(Find("Card Dorwent")->GetComponent<eng::Animator>()->GetBool("selected"));
    // The selection moves as a whole; another card must not stay marked.
    EXPECT_FALSE(Find("Card Brastok")->GetComponent<eng::Animator>()->GetBool("selected"));
}

TEST_F(ScreensTest, MusicSwitchTapFlipsTheMusicAndItsMarker) {
    LaunchToMenu();
    TapOn("SettingsButton");
    runner->StepSeconds(0.3f);
    Ctrl_Settings* settings = Ctrl_Menu::Instance->settings.Get();
    ASSERT_TRUE(AudioManager::Instance->GetMusicON());
    // Marker 1 stands for on and marker 0 for off, and just one of them is shown at a time.
    EXPECT_TRUE(settings->aMusicaOp[1]->activeSelf());
    TapOn("MusicSwitch");
    EXPECT_FALSE(AudioManager::Instance->GetMusicON());
    // Written at the tap, without waiting for the panel to close; -1 would mean it was not stored.
    EXPECT_EQ(eng::Prefs().GetInt("musica", -1), 0);
    EXPECT_TRUE(settings->aMusicaOp[0]->activeSelf());
    EXPECT_FALSE(settings->aMusicaOp[1]->activeSelf());
    runner->StepSeconds(0.5f);
    TapOn("MusicSwitch");
    EXPECT_TRUE(AudioManager::Instance->GetMusicON());
    EXPECT_TRUE(settings->aMusicaOp[1]->activeSelf());
    TapOn("Back");
    EXPECT_FALSE(settings->gameObject()->activeSelf());
}

TEST_F(ScreensTest, SwitchCaptionsSitBesideTheSwitchInEveryLanguage) {
    // Created before the launch so that captions are fitted with the real font from the start.
    eng::FrameCapture fonts(1280, 720);   // real font metrics
    LaunchToMenu();
    TapOn("SettingsButton");
    runner->StepSeconds(0.3f);
    Ctrl_Settings* settings = Ctrl_Menu::Instance->settings.Get();
    for (LanguageCode language : kAllLanguageCodes) {
        GameManager::Instance->language_ = language;
        for (auto* markers : {&settings->aMusicaOp, &settings->aSonidoOp}) {
            for (auto& marker : *markers) {
                // Normally only the marker of the current state shows. Each one is switched on
                // here so that both the on and the off caption are measured, for music and for
                // sound.
                marker->SetActive(true);
                runner->Step(2);
                const eng::Rect knob = marker->transform.Find("Switch")->gameObject()->GetComponent<eng::RectTransform>()->worldRect();
                eng::Text* caption = marker->GetComponentInChildren<eng::Text>();
                ASSERT_NE(caption, nullptr);
                const std::string where = std::string(LanguageCodeName(language)) + " \"" + caption->text + "\"";
                // The caption's left edge may touch the switch's right edge but not lie over it.
                EXPECT_GE(caption->rectTransform()->worldRect().xMin(), knob.xMax()) << where;
                EXPECT_TRUE(scenes::BestFitText::Fits(*caption)) << where;
            }
        }
        // Puts the markers back to the real state after the loop has forced them on.
        settings->ActualizarMarcadorMusica();
        settings->ActualizarMarcadorFx();
    }
    // The switch is the whole row: no rectangular button drawn under the picture.
    EXPECT_EQ(Find("MusicSwitch")->GetComponent<eng::Image>()->color.a, 0.0f);
}

// The banner ad covers the bottom strip of the screen (about 50 to 60 pixels at 720) whenever
// it shows over the menu, so no menu button may reach into it.
TEST_F(ScreensTest, MenuButtonsStayClearOfTheBannerStrip) {
    constexpr float kBannerStrip = 60.0f;
    // The height stays at 720, the height the strip is given for, while the width runs from 4:3 to
    // 20:9. Each size launches the game anew.
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{960, 720}, std::pair{1600, 720}}) {
        LaunchToMenu(width, height);
        for (const char* name : {"Play", "Tutorial", "SettingsButton", "ProfileButton", "RateButton", "TestLobby"}) {
            eng::GameObject* go = Find(name);
            ASSERT_NE(go, nullptr);
            const eng::Rect rect = go->GetComponent<eng::RectTransform>()->worldRect();
            // Screen y grows upwards, so yMin is a button's lower edge and has to lie above the
            // strip; yMax is checked so that a button is not pushed off the top instead.
            EXPECT_GE(rect.yMin(), kBannerStrip) << name << " at " << width << "x" << height;
            EXPECT_LE(rect.yMax(), static_cast<float>(height)) << name << " at " << width << "x" << height;
        }
    }
}

TEST_F(ScreensTest, NameFieldShowsABlinkingCaretAndAGoldRingOnlyWhileEditing) {
    eng::FrameCapture capture(1280, 720);
    LaunchToMenu();
    TapOn("ProfileButton");
    runner->StepSeconds(0.3f);
    eng::InputField* field = Ctrl_Profile::Instance->iName.Get();
    eng::GameObject* ring = field->focusHighlight;
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->name, "NameFieldFocus");
    // Before the tap neither ring nor caret may show, even though the field already holds a name.
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_FALSE(field->CaretShown());

    TapOn("NameField");
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_TRUE(field->CaretShown());
    // The caret is drawn: dark pixels in its middle, on the light field.
    ASSERT_TRUE(capture.Draw());
    const glm::vec2 at = field->caret()->GetComponent<eng::RectTransform>()->worldRect().center();
    // Reads the drawn frame, since CaretShown alone would not reveal a caret hidden behind the
    // field or drawn in a light colour.
    const glm::u8vec3 pixel = capture.ReadPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_LT(pixel.r, 120) << "caret at " << at.x << "," << at.y;
    const float before = at.x;

    // Long enough without input for the caret to reach the dark half of its blink.
    runner->StepSeconds(0.6f);
    EXPECT_FALSE(field->CaretShown()) << "blinks off";
    runner->Text("W");
    runner->Step();
    EXPECT_TRUE(field->CaretShown()) << "lit again after typing";
    // More than five pixels to the right, so the caret follows the width of the typed letter and
    // not just a rounding difference.
    EXPECT_GT(field->caret()->GetComponent<eng::RectTransform>()->worldRect().center().x, before + 5.0f)
        << "moves after the new character";

    // Return ends the editing, and ring and caret go with the focus.
    runner->Key(eng::Key::Return);
    runner->Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_FALSE(field->CaretShown());
}

TEST_F(ScreensTest, PortraitsShowInTheirOwnColoursAndTheNamePlateShadowStaysUnderIt) {
    LaunchToMenu();
    TapOn("ProfileButton");
    runner->StepSeconds(0.3f);
    for (Avatar* avatar : GameManager::Instance->lAvatares) {
        eng::GameObject* card = Find(("Card " + avatar->sNombre).c_str());
        ASSERT_NE(card, nullptr);
        const eng::Color c = card->transform.Find("Portrait")->gameObject()->GetComponent<eng::Image>()->color;
        // An image's colour multiplies its picture, so only white leaves the portrait as painted.
        EXPECT_EQ(c, eng::Color::White()) << avatar->sNombre << " portrait is tinted";
    }
    const eng::Rect plate = Find("NamePlate")->GetComponent<eng::RectTransform>()->worldRect();
    const eng::Rect shadow = Find("NamePlate Shadow")->GetComponent<eng::RectTransform>()->worldRect();
    // The shadow may not stick out at the sides; it shows only below the plate, where its lower
    // edge lies deeper.
    EXPECT_GE(shadow.xMin(), plate.xMin());
    EXPECT_LE(shadow.xMax(), plate.xMax());
    EXPECT_LT(shadow.yMin(), plate.yMin());
    const eng::Rect figures = Find("MenuFigures")->GetComponent<eng::RectTransform>()->worldRect();
    EXPECT_NEAR(plate.center().x, figures.center().x, 2.0f) << "centred under the figure";
}

TEST_F(ScreensTest, SplashAnimationEventsPlayTheSoundAndGoToTheMenu) {
    // Built by hand because LaunchToMenu runs on until the menu and would skip past the moments
    // checked here.
    runner.reset();
    runner = std::make_unique<eng::HeadlessRunner>(1280, 720, 60, 777);
    scenes::RegisterAll();
    runner->LoadScene(scenes::kSplashScene);
    runner->StepSeconds(2.0f);   // the launch screen holds the splash for its wait
    EXPECT_EQ(PlaysOf("splash"), 0);
    runner->StepSeconds(0.2f);
    EXPECT_EQ(PlaysOf("splash"), 0);
    // At 2.2 s the sound is still silent and at 2.5 s it has played, so its event lies between 0.2
    // s and 0.5 s into the animation.
    runner->StepSeconds(0.3f);
    EXPECT_EQ(PlaysOf("splash"), 1);   // the animation's "PlaySound" event
    EXPECT_EQ(eng::SceneManager::activeSceneName(), scenes::kSplashScene);
    ASSERT_TRUE(runner->RunUntil([] { return eng::SceneManager::activeSceneName() == "Menu"; }, 240));
    // 2.0 s of waiting and a 2.6 s clip put the change at about 4.6 s. The old scene is still
    // active at 2.5 s, so the sound event does not trigger it.
    EXPECT_NEAR(eng::Time::time(), 2.0f + 2.6f, 0.1f);   // the "GoToScene" event at the clip's end
}

}  // namespace

namespace {

// Each reaction starts a wait of its own that ends in its loop, and a second reaction does not
// cancel the first wait. AnimGanar is called at 0 s and AnimPerder at 0.5 s: by 1.52 s the first
// wait has put "victory" over the defeat reaction, and by 2.02 s the second has put "defeat" in
// its place, which then stays.
TEST_F(ScreensTest, OverlappingReactionsEndInTheLoopOfTheLaterWait) {
    LaunchToMenu();
    Ctrl_AvatarSpine* figure = Ctrl_Menu::Instance->lAvatarSpines[0].Get();
    auto current = [figure] { return figure->skeleton->GetCurrent(0)->animation; };
    figure->AnimGanar();
    EXPECT_EQ(current(), "victoryReaction");
    runner->StepSeconds(0.5f);
    figure->AnimPerder();
    EXPECT_EQ(current(), "defeatReaction");
    // The waits therefore must not depend on the figure's object being active.
    figure->gameObject()->SetActive(false);   // hidden figures still get their loop
    runner->StepSeconds(1.02f);
    EXPECT_EQ(current(), "victory");
    runner->StepSeconds(0.5f);
    EXPECT_EQ(current(), "defeat");
    EXPECT_TRUE(figure->skeleton->GetCurrent(0)->loop);
}

}  // namespace

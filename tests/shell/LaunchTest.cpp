// Start-up of the services object across launches in one data folder.
#include "ShellFixture.h"

#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "shell/Ctrl_Menu.h"

#include <limits>

namespace {

using LaunchTest = ShellFixture;

TEST_F(LaunchTest, CounterAdvancesOncePerLaunchAndNotForTheMenuCopy) {
    Launch();
    ASSERT_TRUE(GameManager::Instance);
    // The fallback of -1 tells a counter that was never written from one that was.
    EXPECT_EQ(platform::SecurePrefs().GetInt("abrir_app", -1), 1);

    // The splash goes on to the menu, whose own GameManager removes itself.
    GameManager* first = GameManager::Instance.Get();
    ASSERT_TRUE(runner->RunUntil([] { return eng::SceneManager::activeSceneName() == "Menu"; }, 600));
    // Gives the menu's copy time to remove itself before the objects are counted.
    runner->Step(2);
    EXPECT_EQ(GameManager::Instance.Get(), first);
    EXPECT_EQ(platform::SecurePrefs().GetInt("abrir_app", -1), 1);
    int managers = 0;
    // Looks under both object names, so the count is 1 only if exactly one of them still carries
    // the component.
    for (const char* name : {"Services", "GameManager (menu copy)"})
        if (eng::GameObject* go = eng::GameObject::Find(name); go && go->GetComponent<GameManager>()) ++managers;
    EXPECT_EQ(managers, 1);

    // A second launch over the same data folder, which is what makes the counter go on to 2.
    NewServices();
    Launch();
    EXPECT_EQ(platform::SecurePrefs().GetInt("abrir_app", -1), 2);
}

TEST_F(LaunchTest, CounterSaturatesInsteadOfWrapping) {
    // The maximum stays where it is, one below it still advances to the maximum, and an ordinary
    // 41 becomes 42. Adding 1 to the maximum would overflow a signed int.
    const std::pair<int, int> cases[] = {{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
                                         {std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()},
                                         {41, 42}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        Launch();
        // Overwrites the counter left by the launch just made and saves it, so that the next
        // launch starts from the chosen value.
        platform::SecurePrefs().SetInt("abrir_app", stored);
        ASSERT_TRUE(platform::SecurePrefs().Save());
        NewServices();
        Launch();
        EXPECT_EQ(platform::SecurePrefs().GetInt("abrir_app", 0), expected);
    }
}

TEST_F(LaunchTest, MenuCopyOpensTheCurtainOfTheFirst) {
    Launch();
    GameManager* manager = GameManager::Instance.Get();
    // The curtain has to be showing before the menu loads, since the menu's copy acts on the first
    // manager's curtain.
    manager->goTransicion->SetActive(true);
    auto* curtain = manager->goTransicion->GetComponent<eng::Animator>();
    ASSERT_NE(curtain, nullptr);
    runner->LoadScene("Menu");
    EXPECT_TRUE(curtain->IsInState("Closing"));   // shown: the closing animation
    // The opening is delayed: right after the load the trigger is not set yet, and it takes effect
    // only in the frames stepped below.
    EXPECT_FALSE(curtain->IsTriggerSet("exit"));
    runner->StepSeconds(0.11f);
    runner->Step();
    EXPECT_TRUE(curtain->IsInState("Opening"));   // the trigger "exit" opened it
    EXPECT_EQ(PlaysOf("curtain_open"), 1);
    EXPECT_TRUE(manager->goTransicion->activeSelf());
    runner->StepSeconds(0.5f);
    // The curtain switches its object off once it has opened; left active, it would stay over the
    // menu.
    EXPECT_FALSE(manager->goTransicion->activeSelf());
}

struct LanguageCase {
    const char* stored;   // nullptr: no stored choice
    const char* device;
    LanguageCode expected;
};

// ShellFixture is already a test fixture, so the parameter comes in through the interface class
// instead of TestWithParam.
class StartLanguageTest : public ShellFixture, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(StartLanguageTest, StoredChoiceElseDeviceLanguage) {
    const LanguageCase c = GetParam();
    SetDeviceLanguage(c.device);
    // Written and saved before the launch, because the language is chosen during start-up.
    if (c.stored) {
        eng::Prefs().SetString("idioma", c.stored);
        eng::Prefs().Save();
    }
    Launch();
    ASSERT_TRUE(GameManager::Instance);
    EXPECT_EQ(GameManager::Instance->language_, c.expected);
}

// Stored codes are matched exactly: "FR" is taken, while "fr", "Klingon" and the empty text give
// way to the device. A region is ignored, so "pt-BR" gives PT. The device language "id" gives EN,
// although a stored "ID" is honoured.
INSTANTIATE_TEST_SUITE_P(Cases, StartLanguageTest,
                         ::testing::Values(LanguageCase{nullptr, "es", LanguageCode::ES},
                                           LanguageCase{nullptr, "id", LanguageCode::EN},
                                           LanguageCase{nullptr, "pt-BR", LanguageCode::PT},
                                           LanguageCase{"ID", "de", LanguageCode::ID},
                                           LanguageCase{"FR", "en", LanguageCode::FR},
                                           LanguageCase{"Klingon", "de", LanguageCode::DE},
                                           LanguageCase{"fr", "it", LanguageCode::IT},
                                           LanguageCase{"", "ru", LanguageCode::RU}));

TEST_F(LaunchTest, StoredAvatarSelectsItsRecordAndAnUnknownIdKeepsThePreset) {
    // No launch has happened yet in this test, so the secure store is set up here before it is
    // written.
    platform::InitSecurePrefsFromConfig();
    platform::SecurePrefs().SetInt("avatar", 3);
    platform::SecurePrefs().Save();
    Launch();
    EXPECT_EQ(GameManager::Instance->avatarSelect->avatar, Avatar::eAvatar::dorwent);

    // No record has the id 9, so the selection stays as the scene set it.
    platform::SecurePrefs().SetInt("avatar", 9);
    platform::SecurePrefs().Save();
    NewServices();
    Launch();
    EXPECT_EQ(GameManager::Instance->avatarSelect->avatar, Avatar::eAvatar::brastok);   // the scene's preset
}

TEST_F(LaunchTest, LanguageChosenWithoutASaveSurvivesGoingToTheBackground) {
    Launch();
    eng::Prefs().SetString("idioma", "RU");   // the settings screen does not save
    // Going to the background has to write the preferences, as a paused process may be ended
    // without another chance to do so.
    runner->Pause(true);
    runner->Step();
    // Reads the store anew from disk, so a value that was only held in memory would be lost here.
    eng::ReopenPrefsForTests();   // what a killed process would find on disk
    EXPECT_EQ(eng::Prefs().GetString("idioma", ""), "RU");
}

TEST_F(LaunchTest, FirstMenuVisitFixesARandomDefaultNameShownWithoutTags) {
    Launch();
    ASSERT_TRUE(runner->RunUntil([] { return Ctrl_Menu::Instance && eng::SceneManager::activeSceneName() == "Menu"; }, 600));
    runner->Step(2);
    ASSERT_TRUE(Ctrl_Menu::Instance->txtNombre);
    const std::string name = Ctrl_Menu::Instance->txtNombre->text;
    // Ten characters are the six of "Player" and four more that vary.
    ASSERT_EQ(name.size(), 10u);
    EXPECT_EQ(name.substr(0, 6), "Player");
    // Rich text is off so that a name containing tags is shown letter by letter instead of being
    // formatted.
    EXPECT_FALSE(Ctrl_Menu::Instance->txtNombre->richText);
    // The name shown is also the one stored, so it stays the same on later visits.
    EXPECT_EQ(platform::SecurePrefs().GetString("nombre", ""), name);
}

}  // namespace

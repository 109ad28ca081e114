// Scene labels with a text code: every label kind shows its text and follows the language.
#include "ShellFixture.h"

#include "engine/GameObject.h"
#include "engine/scene/TextMesh.h"
#include "engine/ui/Text.h"
#include "shell/SetText.h"
#include "shell/TextCodes.h"

namespace {

using SetTextTest = ShellFixture;

// The language is assigned straight to the manager with no call to the labels, so a label can only
// pick up the change while the runner steps.
TEST_F(SetTextTest, UiAndSceneLabelsShowTheirTextAndFollowTheLanguage) {
    Launch();
    ASSERT_TRUE(GameManager::Instance);
    eng::GameObject* ui = eng::GameObject::Create("UiLabel");
    ui->AddComponent<eng::Text>();
    ui->AddComponent<SetText>(kTextPlay);
    eng::GameObject* scene = eng::GameObject::Create("SceneLabel");
    scene->AddComponent<eng::TextMesh>();
    scene->AddComponent<SetText>(kTextPlay);
    // This label gets no code. It still has to put something visible on its mesh.
    eng::GameObject* empty = eng::GameObject::Create("EmptyCode");
    empty->AddComponent<eng::TextMesh>();
    empty->AddComponent<SetText>();

    GameManager::Instance->language_ = LanguageCode::EN;
    runner->Step(2);
    EXPECT_EQ(ui->GetComponent<eng::Text>()->text, "Play");
    EXPECT_EQ(scene->GetComponent<eng::TextMesh>()->text, "Play");
    EXPECT_EQ(scene->GetComponent<SetText>()->GetRawText(), "Play");
    // The first text of a label without a code is "Missing", not the table's own answer for an
    // empty code. That answer, " Key Not Found", appears once the language changes.
    EXPECT_EQ(empty->GetComponent<eng::TextMesh>()->text, "Missing");

    GameManager::Instance->language_ = LanguageCode::RU;
    runner->Step();
    EXPECT_EQ(ui->GetComponent<eng::Text>()->text, "Играть");
    EXPECT_EQ(scene->GetComponent<eng::TextMesh>()->text, "Играть");
    EXPECT_EQ(empty->GetComponent<eng::TextMesh>()->text, " Key Not Found");
}

}  // namespace

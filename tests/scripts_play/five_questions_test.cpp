// Plays the five-question automation script on the game scene and checks what
// it leaves behind: coins, mistakes and the stored question queue.
#include <fstream>
#include <sstream>

#include "content/level_data.h"
#include "play/chose_an_answer_manager.h"
#include "play_scene/scene_fixture.h"
#include "engine/storage/player_prefs.h"
#include "support/test_paths.h"
#include "engine/testing/script_runner.h"
#include "engine/ui/button.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

class FiveQuestionsScript : public SceneFixture {
  protected:
    // Runs the script a line at a time, so that {right} and {wrong} name the
    // buttons of the question that is on screen when the line runs.
    void RunScript(const std::string& file) {
        std::ifstream in(file);
        ASSERT_TRUE(in) << file;
        std::ostringstream log;
        engine::testing::ScriptRunner runner(h, log);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (line.empty() || line[0] == '#') continue;
            Replace(line, "{out}", dir.string());
            if (line.find("{right}") != std::string::npos)
                Replace(line, "{right}", RightAnswer()->Path());
            if (line.find("{wrong}") != std::string::npos)
                Replace(line, "{wrong}", FirstLiveWrongAnswer());
            const auto st = runner.Run(line, file + ":" + std::to_string(number));
            ASSERT_TRUE(st.ok()) << st.error() << "\n" << log.str();
        }
    }

    std::string FirstLiveWrongAnswer() const {
        if (quiz::testing::ShownPart(&quiz::ScreenParts::options))
        for (auto& b : quiz::testing::ShownPart(&quiz::ScreenParts::options)->wrongAnswers)
            if (b && !AnimFlag(b->gameObject(), "WrongHide")) return b->gameObject()->Path();
        return "no-wrong-answer";
    }

    static void Replace(std::string& s, const std::string& from, const std::string& to) {
        for (auto p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
            s.replace(p, from.size(), to);
    }
};

TEST_F(FiveQuestionsScript, PlaysFiveQuestionsOfACategory) {
    SetCategory("europe_Flag");
    SetCoins(100);
    ASSERT_NO_FATAL_FAILURE(
        RunScript(std::string(testpaths::kTestDir) + "/scripts_play/five_questions.txt"));

    // 5 right picks at 10 coins, one option removed for 4.
    EXPECT_EQ(gc->Coins(), 146);
    const auto queue = QuestionQueueStore::Load("europe_Flag");
    ASSERT_TRUE(queue.has_value());
    EXPECT_EQ(queue->CurrentLevelIndex, 5);
    EXPECT_EQ(queue->Levels.size(), 8u);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("l_europe_Flag"), 2);
}

}  // namespace
}  // namespace quiz::testing

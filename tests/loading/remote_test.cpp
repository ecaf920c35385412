// Starts against a real HTTP server on loopback serving the content tool's tree.
#include <httplib.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

#include "startup_fixture.h"
#include "loading/remote_resources_manager.h"
#include "engine/ui/input.h"

namespace loadingtest {
namespace {

// Serves a folder; single paths can be made to answer something else.
class ContentServer {
public:
    // The version is the value of the v parameter. It is empty when the parameter is absent, which
    // the version check relies on.
    struct Request {
        std::string method, path, version;
    };

    // Sets up the handler, binds the port, starts the listening thread and waits until the server
    // runs. When the constructor returns, Url() is valid and requests are answered. The handler
    // runs on the server's threads and uses this object, so what it shares with the tests is
    // locked.
    explicit ContentServer(std::string folder) : folder_(std::move(folder)) {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The lock covers the log and the overrides and is released before the file is
                // read, so a slow read does not hold up other requests.
                std::lock_guard lock(mutex_);
                // Logged before an answer is chosen, so requests that end in a 404 or an override
                // are recorded as well.
                requests_.push_back({req.method, req.path, req.has_param("v") ? req.get_param_value("v") : ""});
                // The path comes without its query, so an override matches whatever version value
                // the request carries.
                if (auto it = overrides_.find(req.path); it != overrides_.end()) {
                    res.status = it->second.first;
                    res.set_content(it->second.second, "application/octet-stream");
                    return;
                }
            }
            auto bytes = engine::Files::ReadAllBytes(folder_ + req.path);
            if (req.path.find("..") != std::string::npos || !bytes) {
                res.status = 404;
                return;
            }
            res.set_content(std::string(bytes->begin(), bytes->end()), "application/octet-stream");
        };
        server_.Get(R"(/.*)", handler);
        // Idle connections would hold stop() for the whole keep-alive time.
        server_.set_keep_alive_max_count(1);
        // The system picks a free port, so test processes running side by side do not collide.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stopping ends the listening call, which lets the join return. The thread must be joined
    // before the members it uses are destroyed, and destroying a joinable std::thread would end
    // the program.
    ~ContentServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Override(const std::string& path, int status, std::string body = {}) {
        std::lock_guard lock(mutex_);
        overrides_[path] = {status, std::move(body)};
    }
    // Returns a copy made under the lock, so a caller can loop over it while the server goes on
    // logging.
    std::vector<Request> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    void ClearRequests() {
        std::lock_guard lock(mutex_);
        requests_.clear();
    }

private:
    std::string folder_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<Request> requests_;
    std::map<std::string, std::pair<int, std::string>> overrides_;
};

// Nothing listens on port 1 of loopback: connections are refused at once.
constexpr const char* kRefused = "http://127.0.0.1:1";

// Builds the content tree once per suite and starts a fresh server on it for each test, so
// overrides and logged requests do not carry over. A test sets its overrides and calls UseServer
// before it starts. Derived suites run the same suite set-up and build the tree again.
class Remote : public StartupFixture {
protected:
    static inline fs::path tree;

    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time from sharing, and deleting,
        // one tree.
        tree = fs::temp_directory_path() / ("geoquiz_tree_" + std::to_string(::getpid()));
        const std::string cmd = "python3 " + std::string(GEOQUIZ_TEST_DIR) + "/../tools/build_server_tree.py " +
                                tree.string() + " --max-levels 2 > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        // With the error code overload, a failed clean-up is ignored instead of throwing.
        fs::remove_all(tree, ec);
    }

    void SetUp() override {
        StartupFixture::SetUp();
        server = std::make_unique<ContentServer>(tree.string());
    }
    void TearDown() override {
        // The fixture goes first, while the server is still up, so a download still under way at
        // that point can get its answer.
        StartupFixture::TearDown();
        server.reset();
    }

    // The shipped loading settings, pointed at the test server.
    void UseServer(const std::string& storage, const std::string& internetCheck) {
        auto text = engine::Files::ReadAllText(std::string(GEOQUIZ_ASSET_DIR) + "/details/settings/Loading.json");
        ASSERT_TRUE(text);
        auto s = quiz::LoadingSettings::FromJson(*text);
        ASSERT_TRUE(s);
        s->isContentStoredOnWebServer = true;
        s->httpStorageUrl = storage;
        s->checkInternetConnectionUrl = internetCheck;
        WriteLoading(*s);
        // Only the loading settings are local: nothing else may come from the app.
        fs::remove(assets / "details" / "settings" / "Game.json");
    }

    // True means only that the start came to an end, ready or failed. Callers must check which of
    // the two it was.
    bool StartAndFinish() {
        Start();
        return RunUntil([&] { return Manager() && (Manager()->IsReady() || Manager()->IsError()); }, 30);
    }

    std::string ShownError() {
        auto* popup = OpenErrorPopup();
        // The placeholder text makes a missing popup show up as a readable mismatch instead of a
        // null access.
        return popup && popup->message ? popup->message->text() : "<no error popup>";
    }

    std::unique_ptr<ContentServer> server;
};

TEST_F(Remote, EverythingComesFromTheServerEachRequestVersionedApartAndASecondStartReusesPictures) {
    UseServer(server->Url(), server->Url() + "/Downloads/index.html");
    // Created before the start, so it also catches what is logged in the first frames.
    engine::LogCapture logs;
    ASSERT_TRUE(StartAndFinish());
    ASSERT_TRUE(Manager()->IsReady()) << ShownError();
    // Pictures not downloaded yet are the normal case of a first start, not an error.
    for (const auto& line : logs.Entries())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    EXPECT_TRUE(Controller()->IsDataReady());
    EXPECT_EQ(Controller()->Categories().size(), 35u);  // 7 regions x 5 modes
    EXPECT_FALSE(Controller()->GetLocalizedValue(quiz::LocalizationItemType::play_button).empty());

    const fs::path downloads = data / "Downloads";
    for (const char* f : {"Android/details/settings", "Android/details/localizations", "content/all_Flag/1.png"})
        EXPECT_TRUE(fs::exists(downloads / f)) << f;

    std::set<std::string> versions;
    int gets = 0, pictureGets = 0;
    for (const auto& r : server->Requests()) {
        // httplib passes HEAD requests to Get handlers too, so the log can hold requests that are
        // not downloads.
        if (r.method != "GET") continue;
        ++gets;
        // rfind with position 0 matches only at the beginning, so this adds one for each path that
        // starts with the pictures folder.
        pictureGets += r.path.rfind("/Downloads/content/", 0) == 0;
        EXPECT_FALSE(r.version.empty()) << r.path;
        versions.insert(r.version);
    }
    EXPECT_GT(pictureGets, 0);
    // Every language's flag step names the one flags bundle: it is fetched once.
    int flagBundleGets = 0;
    for (const auto& r : server->Requests()) flagBundleGets += r.method == "GET" && r.path == "/Downloads/Android/details/flags";
    EXPECT_EQ(flagBundleGets, 1);
    // A set drops duplicates, so the sizes agree only if no value was used twice: ten downloads
    // with one shared value would leave nine entries.
    EXPECT_EQ(static_cast<int>(versions.size()), gets) << "two requests shared a ?v= value";

    // The cache hands out the same picture again without reading the file.
    auto manager = quiz::GameStartup::ResourcesManager();
    quiz::Level first = Controller()->Categories().front().currentLevel;
    auto a = manager->Get<quiz::LevelImagesResource>(first);
    auto b = manager->Get<quiz::LevelImagesResource>(first);
    ASSERT_EQ(a->payload.size(), 1u);
    // Two separate resource objects for the same level must end up with the very same picture, not
    // with equal copies.
    EXPECT_EQ(a->GetFirst(), b->GetFirst());

    // From here on the log holds the second start alone. That start may ask for other files again,
    // but not for pictures.
    server->ClearRequests();
    Controller()->Reload();
    ASSERT_TRUE(RunUntil([&] { return Manager() && Manager() != nullptr && Controller()->IsDataReady(); }, 30));
    for (const auto& r : server->Requests())
        EXPECT_NE(r.path.rfind("/Downloads/content/", 0), 0u) << "picture fetched again: " << r.path;
}

// One way to make a start fail, and the message the player must then see. A null brokenPath
// installs no override, and status and body are then unused.
struct FailureCase {
    const char* name;
    bool internetDown;
    bool hostDown;
    const char* brokenPath;  // answered with `status` and `body`
    int status;
    const char* body;
    const char* message;
};

class RemoteFailures : public Remote, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RemoteFailures, StopBehindTheErrorPopupWithTheStepsMessage) {
    const auto& c = GetParam();
    if (c.brokenPath) server->Override(c.brokenPath, c.status, c.body);
    // The storage address and the internet check fail independently. With only the host down, the
    // check still answers, so the message must blame the host and not the player's connection.
    UseServer(c.hostDown ? kRefused : server->Url(),
              c.internetDown ? std::string(kRefused) : server->Url() + "/Downloads/index.html");
    ASSERT_TRUE(StartAndFinish());
    ASSERT_TRUE(Manager()->IsError());
    EXPECT_FALSE(Controller()->IsDataReady());
    EXPECT_EQ(ShownError(), c.message);

    engine::Input::PostKeyDown("escape");
    h->StepFrames(2);
    EXPECT_NE(OpenErrorPopup(), nullptr) << "the back key closed the error popup";
}

// Covers refused connections, an error status, and answers with status 200 whose content cannot be
// used. The expected message depends on the step that fails: both picture cases share one, while
// the two bundles differ.
const FailureCase kFailures[] = {
    {"NoInternet", true, false, nullptr, 0, "", "Please check your internet connection and press Reload!"},
    {"HostDown", false, true, nullptr, 0, "",
     "Something went wrong while establishing connection with the game host. Please try again later!"},
    {"MissingPicture", false, false, "/Downloads/content/all_Flag/1.png", 404, "",
     "Something went wrong while loading resources. Please try again later!"},
    {"PictureNotAnImage", false, false, "/Downloads/content/all_Flag/1.png", 200, "<html>moved</html>",
     "Something went wrong while loading resources. Please try again later!"},
    {"TruncatedBundle", false, false, "/Downloads/Android/details/localizations", 200, "PK\x03\x04\x14\x00",
     "Something went wrong while loading game data. Please try again later!"},
    {"SettingsBundleNotAZip", false, false, "/Downloads/Android/details/settings", 200, "not a zip at all",
     "Something went wrong while loading game settings. Please try again later!"},
};

// The name field becomes part of the test name, so it must be unique and use only letters and
// digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, RemoteFailures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Remote, MissingPictureIsLoggedWithItsAddress) {
    server->Override("/Downloads/content/all_Flag/1.png", 404);
    UseServer(server->Url(), server->Url() + "/Downloads/index.html");
    ASSERT_TRUE(StartAndFinish());
    EXPECT_TRUE(h->LogContains("HTTP error: " + server->Url() + "/Downloads/content/all_Flag/1.png"));
}

// A download that cannot be stored (here a folder sits where the picture goes)
// fails the step with the file named, and leaves nothing half-written there.
TEST_F(Remote, APictureThatCannotBeStoredFailsTheStepWithItsFile) {
    const fs::path picture = data / "Downloads/content/all_Flag/1.png";
    // Makes the picture's own path a folder that is not empty, so a file can neither be opened
    // there nor be renamed over it.
    fs::create_directories(picture / "in the way");
    UseServer(server->Url(), server->Url() + "/Downloads/index.html");
    ASSERT_TRUE(StartAndFinish());
    EXPECT_TRUE(Manager()->IsError());
    EXPECT_TRUE(h->LogContains("FileStream error: " + picture.string()));
    // The failed step must also leave alone what was in its way.
    EXPECT_TRUE(fs::is_directory(picture / "in the way"));
    for (const auto& entry : fs::directory_iterator(picture.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(Remote, NamesThatWouldLeaveTheDownloadsFolderAreRefused) {
    // No start takes place here: the manager is tested alone, and the harness supplies the frames
    // and the log.
    h = std::make_unique<engine::testing::Harness>();
    auto manager = std::make_shared<quiz::RemoteResourcesManager>(server->Url(), data.string());
    struct Case {
        std::vector<std::string> path;
        std::vector<std::string> names;
        std::string extension;
    };
    // Each case breaks out in another part: a folder, a name, the extension, an absolute path,
    // backslashes, or a character that begins a URL query. In the second, three steps up from
    // Downloads/content lead out of the data folder, hence the look for root/outside.png at the
    // end.
    const Case cases[] = {
        {{"content", ".."}, {"escape"}, "png"},
        {{"content"}, {"../../../outside"}, "png"},
        {{"content"}, {"x"}, "png/../../y"},
        {{"content", "/etc"}, {"passwd"}, "png"},
        {{"content"}, {"a\\..\\b"}, "png"},
        {{"content"}, {"q?x=1"}, "png"},
    };
    for (const auto& c : cases) {
        auto r = std::make_shared<quiz::ContentIconResource>();
        r->path = c.path;
        r->names = c.names;
        r->extension = c.extension;
        // Loads the same resource both directly and as a task, since each way in has to refuse it.
        manager->LoadSync(*r);
        EXPECT_EQ(r->PayloadSize(), 0u);
        auto task = quiz::TaskWithData<bool>::Start(manager->LoadAsync(r));
        // A refused task must still finish. One left pending would keep a loading step waiting for
        // good.
        ASSERT_TRUE(RunUntil([&] { return task->state != quiz::ProcessingState::pending; }));
        EXPECT_FALSE(task->result);
    }
    // The refusal has to come before any network access, so not even a request for the bad name
    // may reach the server.
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_TRUE(h->LogContains("Refused resource outside the downloads folder"));
    EXPECT_FALSE(fs::exists(root / "outside.png"));
}

}  // namespace
}  // namespace loadingtest

/*
 * Checks how the one component of a type is found, created, cached and forgotten within a context.
 * A request is refused once the application is quitting, even if an instance is cached; otherwise
 * it takes the cached instance, then one from the scene, and creates one only when there is none.
 * The fixture builds a whole context over a simulated host, and its log lines tell which of these
 * ways a request took.
 */
#include "platform/singleton.hpp"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/component.hpp"
#include "platform/sim/sim_host.hpp"
#include "platform/sim/temp_folder.hpp"

namespace tobrel {
namespace {

class Hub : public Component {
public:
    // This name appears in the name of a created object and in the warning on quitting.
    static constexpr const char* TYPE_NAME = "Hub";
    explicit Hub(Context& context) : Component(context) {}
    void awake() override { ++awakened; }
    // Drops the cached pointer, which would otherwise outlive the component it points to.
    void onDestroy() override { Singleton<Hub>::forget(context()); }
    // Counts the wake-ups, so a test can tell a component woken on creation from one left for the
    // scene to wake.
    int awakened = 0;
};

class SingletonTest : public ::testing::Test {
protected:
    // Adds the component without waking it.
    Hub& addToScene(const std::string& objectName) {
        return components.add(std::make_unique<Hub>(context), objectName);
    }
    // The log's lines as "level: text".
    std::vector<std::string> logLines() const {
        std::vector<std::string> out;
        for (const auto& l : host.log.lines()) {
            const char* level = l.level == sim::LogLine::Level::Info      ? "info"
                                : l.level == sim::LogLine::Level::Warning ? "warning"
                                                                          : "error";
            out.push_back(std::string(level) + ": " + l.text);
        }
        return out;
    }

    sim::TempFolder data;
    sim::SimHost host{data.path(), ""};
    ComponentRegistry components;
    WidgetRegistry widgets;
    Tweens tweens;
    DelayedCalls delayedCalls{host.clock};
    // Comes last because it is built from the members above.
    Context context{host.host(), components, widgets, tweens, delayedCalls};
};

TEST_F(SingletonTest, WithoutAnInstanceCreatesOneOnItsOwnObjectAndKeepsIt) {
    EXPECT_FALSE(Singleton<Hub>::exists(context));
    Hub* hub = Singleton<Hub>::instance(context);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->objectName(), "(singleton) Hub");
    // A created component is awake when the request returns; the second request below must not
    // wake it again.
    EXPECT_EQ(hub->awakened, 1);
    EXPECT_TRUE(Singleton<Hub>::exists(context));
    EXPECT_EQ(Singleton<Hub>::instance(context), hub);
    EXPECT_EQ(components.findAll<Hub>().size(), 1u);
    EXPECT_EQ(hub->awakened, 1);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(SingletonTest, TakesTheOneInstanceOfTheSceneAndSaysSoOnce) {
    Hub& inScene = addToScene("AppControl");
    EXPECT_EQ(Singleton<Hub>::instance(context), &inScene);
    // Answered from the cache: another search of the scene would log the line a second time.
    EXPECT_EQ(Singleton<Hub>::instance(context), &inScene);
    EXPECT_EQ(logLines(),
              std::vector<std::string>{"info: [Singleton] Using instance already created: AppControl"});
    EXPECT_EQ(components.findAll<Hub>().size(), 1u);
    EXPECT_EQ(inScene.awakened, 0) << "the scene wakes its own components";
}

TEST_F(SingletonTest, WithTwoInstancesReportsTheErrorAndKeepsTheFirst) {
    Hub& first = addToScene("AppControl");
    addToScene("AppControl (1)");
    // The first one added wins, and the error is logged instead of the request failing.
    EXPECT_EQ(Singleton<Hub>::instance(context), &first);
    EXPECT_EQ(logLines(), std::vector<std::string>{
                              "error: [Singleton] Something went really wrong  - there should never be more "
                              "than 1 singleton! Reopenning the scene might fix it."});
    EXPECT_EQ(Singleton<Hub>::instance(context), &first);
    EXPECT_EQ(logLines().size(), 1u) << "the instance is cached from then on";
}

TEST_F(SingletonTest, OnceQuittingReturnsNothingEvenWhenAnInstanceIsCached) {
    // Fills the cache, so that the refusal below cannot come from a lack of an instance.
    Singleton<Hub>::instance(context);
    components.setApplicationIsQuitting();
    EXPECT_EQ(Singleton<Hub>::instance(context), nullptr);
    EXPECT_EQ(logLines(), std::vector<std::string>{"warning: [Singleton] Instance 'Hub' already destroyed on "
                                                   "application quit. Won't create again - returning null."});
    // Quitting refuses the request but neither removes the component nor adds another.
    EXPECT_EQ(components.findAll<Hub>().size(), 1u);
}

TEST_F(SingletonTest, QuittingBeforeAnyRequestCreatesNothing) {
    components.setApplicationIsQuitting();
    EXPECT_EQ(Singleton<Hub>::instance(context), nullptr);
    EXPECT_TRUE(components.findAll<Hub>().empty());
    EXPECT_FALSE(Singleton<Hub>::exists(context));
}

TEST_F(SingletonTest, DestroyingTheInstanceClearsTheCache) {
    Hub* old = Singleton<Hub>::instance(context);
    ASSERT_NE(old, nullptr);
    // Called by hand, this clears the cache and nothing else.
    old->onDestroy();
    EXPECT_FALSE(Singleton<Hub>::exists(context));
    // The component is still in the scene: the next request finds it again.
    EXPECT_EQ(Singleton<Hub>::instance(context), old);
    // The line proves that the scene was searched. It is the only one, as the creation at the
    // start logs nothing.
    EXPECT_EQ(logLines(),
              std::vector<std::string>{"info: [Singleton] Using instance already created: (singleton) Hub"});
    // Clearing the registry must also lead to the cache being forgotten, or the next request would
    // return a component that is gone.
    components.clear();
    EXPECT_FALSE(Singleton<Hub>::exists(context));
}

}  // namespace
}  // namespace tobrel

/*
 * Checks that ServiceContainer finds a service by the interface it was registered under, and gives
 * null for an interface that was not registered.
 */
#include "app/core/ServiceContainer.h"

#include <gtest/gtest.h>

using vellumin::ServiceContainer;

namespace {
struct GreeterProtocol {
    virtual ~GreeterProtocol() = default;
    virtual int id() const = 0;
};
struct Greeter : GreeterProtocol {
    int id() const override { return 7; }
};
struct OtherProtocol {
    virtual ~OtherProtocol() = default;
};
} // namespace

TEST(ServiceContainerTest, ResolvesTheRegisteredInstanceOrNothing)
{
    ServiceContainer container;
    EXPECT_EQ(container.resolve<GreeterProtocol>(), nullptr);
    auto instance = std::make_shared<Greeter>();
    // The factory hands out one captured object, so the checks below can compare pointers; they do
    // not show how often the factory runs.
    container.registerService<GreeterProtocol>([instance] { return instance; });
    EXPECT_EQ(container.resolve<GreeterProtocol>(), instance);
    EXPECT_EQ(container.resolve<GreeterProtocol>(), container.resolve<GreeterProtocol>());
    EXPECT_EQ(container.resolve<GreeterProtocol>()->id(), 7);
    EXPECT_EQ(container.resolve<OtherProtocol>(), nullptr);
}

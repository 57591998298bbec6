#include "engine/core/Function.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Function;

namespace {

int Twice(int x) {
    return 2 * x;
}

// Empty holders: by default, from nullptr, from a null function pointer and from an empty
// holder; calling one throws as std::function does.
TEST(Function, EmptyHoldersAreFalseAndThrowWhenCalled) {
    int (*none)(int) = nullptr;
    const Function<int(int)> empties[] = {
        Function<int(int)>{}, Function<int(int)>{nullptr}, Function<int(int)>{none},
        Function<int(int)>{Function<int(int)>{}}, Function<int(int)>{std::function<int(int)>{}}};
    for (const auto& f : empties) {
        EXPECT_FALSE(f);
        EXPECT_TRUE(f == nullptr);
        EXPECT_THROW(f(1), std::bad_function_call);
    }
    Function<int(int)> named = Twice;
    EXPECT_TRUE(named != nullptr);
    EXPECT_EQ(named(4), 8);
}

// Small plain captures live inside the holder, others on the heap: both are copied as
// independent callables, moved out leaving the source empty, and destroyed exactly once.
TEST(Function, CopiesMovesAndDestroysItsCallable) {
    auto counter = std::make_shared<int>(0);
    int inlineCalls = 0;
    Function<void()> small = [&inlineCalls] { ++inlineCalls; };
    Function<int()> large = [counter, text = std::string(40, 'x')]() mutable {
        return ++*counter + int(text.size());
    };
    EXPECT_EQ(counter.use_count(), 2);

    Function<int()> copy = large;
    EXPECT_EQ(counter.use_count(), 3) << "a copy holds its own callable";
    EXPECT_EQ(copy(), 41);
    EXPECT_EQ(large(), 42);

    Function<int()> moved = std::move(copy);
    EXPECT_FALSE(copy);  // NOLINT(bugprone-use-after-move): a moved-from holder is empty
    EXPECT_EQ(counter.use_count(), 3);
    EXPECT_EQ(moved(), 43);

    moved = nullptr;
    EXPECT_EQ(counter.use_count(), 2);
    large = [] { return 7; };
    EXPECT_EQ(counter.use_count(), 1) << "the replaced callable is destroyed";
    EXPECT_EQ(large(), 7);

    Function<void()> other = small;
    small();
    other();
    EXPECT_EQ(inlineCalls, 2);
    other = small;  // assigning over a held callable
    other.swap(small);
    other();
    EXPECT_EQ(inlineCalls, 3);
}

// Arguments reach the callable as they are passed: references stay references, move-only
// values move, and a const holder calls a mutable callable.
TEST(Function, PassesArgumentsAndCallsFromAConstHolder) {
    Function<void(std::vector<int>&, int)> append = [](std::vector<int>& v, int x) {
        v.push_back(x);
    };
    std::vector<int> values;
    append(values, 3);
    EXPECT_EQ(values, std::vector<int>{3});

    Function<int(std::unique_ptr<int>)> take = [](std::unique_ptr<int> p) { return *p; };
    EXPECT_EQ(take(std::make_unique<int>(5)), 5);

    int calls = 0;
    const Function<int()> next = [calls]() mutable { return ++calls; };
    EXPECT_EQ(next(), 1);
    EXPECT_EQ(next(), 2);

    Function<void(int)> ignoresResult = Twice;  // a result the call does not return is dropped
    ignoresResult(1);
}

}  // namespace

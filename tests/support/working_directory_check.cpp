// Linked into every library test program: a test must end in the working
// directory it began in (a fixture that changes into a scratch directory
// goes back before removing it). A test that does not fails, and the next
// one starts where the program started all the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::string current() {
    char* cwd = getcwd(nullptr, 0);
    std::string out = cwd != nullptr ? cwd : "(gone)";
    free(cwd);
    return out;
}

class working_directory_check : public ::testing::EmptyTestEventListener {
    std::string started_in_;
    void OnTestStart(const ::testing::TestInfo&) override { started_in_ = current(); }
    // End events reach the listeners last to first, so a failure added here
    // is printed with the test's result.
    void OnTestEnd(const ::testing::TestInfo&) override {
        const std::string now = current();
        if (now == started_in_) return;
        ADD_FAILURE() << "the test ended in the working directory " << now << ", not " << started_in_;
        if (chdir(started_in_.c_str()) != 0) {
            [[maybe_unused]] const int rc = chdir("/");
        }
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new working_directory_check);
    return true;
}();

}  // namespace

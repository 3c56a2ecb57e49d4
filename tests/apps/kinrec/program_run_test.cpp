// The whole program headless: the paths of a new user, checked on the
// screen dumps and on the bytes of KINREC1.DAT and KINREC1.K1.
#include "tests/apps/kinrec/kinrec_fixture.h"

namespace kinrec_test {
namespace {

using KinrecRun = Station;

TEST_F(KinrecRun, FreshStartCreatesTheFileSetAndQuits) {
    EXPECT_EQ(run("<Dump start><Alt-X><Dump question><Enter>"), 0);
    EXPECT_EQ(read_file(data_file()).size(), 32u);
    EXPECT_EQ(read_file(index_file()).size(), 1049u);
    expect_sound();
    std::vector<std::string> start = screen("start");
    ASSERT_EQ(start.size(), 25u);
    EXPECT_TRUE(contains(start, "Family Members"));
    EXPECT_TRUE(contains(screen("question"), "Quit Database (Y/N)?"));
}

}  // namespace
}  // namespace kinrec_test

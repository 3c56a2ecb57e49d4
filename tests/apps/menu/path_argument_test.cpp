// The position of a path's extension dot, and what parameter 1 gives as
// data directory and menu file.
#include "apps/menu/path_argument.h"

#include <unistd.h>

#include "apps/menu/program_state.h"
#include "tests/apps/menu/zn_fixture.h"

namespace zn_test {
namespace {

TEST(PathExtension, TheDotOfTheLastNamesExtensionOnly) {
    struct {
        const char* path;
        size_t position;
    } cases[] = {
        {"C:\\APP.V2\\MENU", 0}, {"C:\\APP\\MENU.MEN", 12}, {"MENU.", 5}, {"MENU", 0}, {"", 0}, {".MEN", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(path_extension_position(c.path), c.position) << c.path;
}

TEST(PathArgument, ParameterOneGivesTheDataDirectoryAndTheMenuFile) {
    char dir[] = "/tmp/qk_zn_path.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string root = dir;
    ::mkdir((root + "/APP").c_str(), 0700);
    ::mkdir((root + "/APP/OFFICE").c_str(), 0700);
    write_file(root + "/APP/MENU.MEN", "x");
    char* here = getcwd(nullptr, 0);
    // Two cases expect the current directory as data directory, so the test must stand in a
    // directory of its own.
    ASSERT_EQ(chdir(root.c_str()), 0);
    const std::string app = dos_form(root) + "\\APP";
    struct {
        std::string argument, menu, data;
    } cases[] = {
        {"-", "", dos_form(root)},
        {"QKGV12345678", "", dos_form(root)},
        {app + "\\MENU", app + "\\MENU.MEN", app},
        {app + "\\MENU.TXT", app + "\\MENU.MEN", app},
        {app + "\\OFFICE", "", app + "\\OFFICE"},
        {app + "\\NOTHING", "", app},
        {app + "\\NO\\SUCH", "", dos_form(root)},
    };
    // The calls share run.data_directory. The last case expects the root although the case before
    // left APP there, so a path whose parent is missing must set it anew.
    for (const auto& c : cases) {
        EXPECT_EQ(cfg_check_path_text(c.argument, ".MEN"), c.menu) << c.argument;
        EXPECT_EQ(run.data_directory, c.data) << c.argument;
    }
    ASSERT_EQ(chdir(here), 0);
    std::free(here);
    std::system(("rm -rf '" + root + "'").c_str());
}

} // namespace
} // namespace zn_test

// The menu-file source: build, dump and build again give the same bytes;
// the bytes decode to what the source says; what the loader would misread
// is refused with the line named.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "menus/menu_file.h"
#include "tools/qkfile/kinds.h"
#include "tools/qkfile/menu_source.h"

namespace {

std::string demo_source() {
    // Opened as binary so that line ends and bytes above 7F reach the builder unchanged. A file
    // that cannot be opened gives an empty string here.
    std::ifstream in(std::string(QK_SOURCE_DIR) + "/tests/menus_e2e/DEMO.src", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct decoded_file {
    mnu_decoded d;
    // The decoded menus are held by plain pointers and freed here, also when a fatal assertion
    // leaves the test early. Do not copy the struct: both copies would free the same menus.
    ~decoded_file() {
        for (mnu_menu* m : d.menus) mnu_free_menu(m);
    }
};

TEST(MenuSource, BuildDumpBuildGivesTheSameBytes) {
    std::vector<uint8_t> first, second;
    std::string error, dumped, dumped_again;
    ASSERT_TRUE(qkf_build_menu(demo_source(), &first, &error)) << error;
    ASSERT_TRUE(qkf_dump_menu(first, &dumped, &error)) << error;
    ASSERT_TRUE(qkf_build_menu(dumped, &second, &error)) << error << "\n" << dumped;
    // The dump is not compared with the original source, whose layout and comments it need not
    // keep. Equal bytes show that the dump lost nothing, and the equal second dump below shows
    // that it is stable.
    EXPECT_EQ(first, second);
    ASSERT_TRUE(qkf_dump_menu(second, &dumped_again, &error));
    EXPECT_EQ(dumped, dumped_again);
    // The kind is picked by the file name, and two different extensions lead to the menu
    // functions.
    EXPECT_EQ(qkf_kind_for("VOXA.MEN")->build, qkf_build_menu);
    EXPECT_EQ(qkf_kind_for("zn.qmu")->dump, qkf_dump_menu);
}

TEST(MenuSource, BytesSayWhatTheSourceSays) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(qkf_build_menu(demo_source(), &bytes, &error)) << error;
    ASSERT_GE(bytes.size(), 6u);
    // The file starts with a counted string: the length 5, then the five characters of the
    // version.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "\x05VER02");
    decoded_file f;
    mnu_decode(bytes.data(), bytes.size(), 1, 0, &f.d);
    // Fatal, because the fields of the head are read next; the count of menus below is fatal for
    // the same reason, before the list is indexed.
    ASSERT_TRUE(f.d.head_complete);
    EXPECT_FALSE(f.d.truncated);
    EXPECT_EQ(f.d.head.version, 2);
    EXPECT_EQ(f.d.head.background_char, 0xB0);  // ░
    EXPECT_EQ(f.d.head.clock_field.column, 70);
    EXPECT_NE(f.d.head.header_window, 0);
    EXPECT_NE(f.d.head.footer_window, 0);
    ASSERT_EQ(f.d.menus.size(), 4u);
    const mnu_menu* bar = f.d.menus[0];
    EXPECT_EQ(bar->number, 1);
    EXPECT_NE(bar->bar, 0);
    EXPECT_EQ(bar->title_position, 1);  // no title
    EXPECT_EQ(bar->highlight_attr, 0x1F);
    const mnu_menu* records = f.d.menus[1];
    EXPECT_STREQ(records->title, " Records ");
    EXPECT_EQ(records->shadow, 0x08);
    EXPECT_EQ(records->highlight_attr, 0x70);
    const mnu_item* browse = records->first;
    EXPECT_EQ(browse->text, "Browse");
    EXPECT_EQ(browse->type, 'P');
    EXPECT_EQ(browse->target, "1");
    // The key code is stored at a fixed width of three, so "RB" comes back with a blank after it.
    EXPECT_EQ(std::string(browse->key_code), "RB ");
    EXPECT_NE(browse->help_offset, 0);
    EXPECT_EQ(browse->wait, 'N');
    // Items are linked in order, so two steps from the first reach the third.
    const mnu_item* purge = browse->next->next;
    EXPECT_EQ(purge->security, 9);
    EXPECT_EQ(purge->menu_level, 5);
    EXPECT_TRUE(mnu_key_code_blank(purge));
    // Two more steps from the third item lead back to the first. No null ends the list, so a walk
    // over the items has to stop when it meets the first one again.
    EXPECT_EQ(purge->next->next, browse);  // a ring of four
    const mnu_item* rule = f.d.menus[2]->first->next;
    EXPECT_EQ(rule->type, 'I');
    // 0 means no hot letter, as positions in the text count from 1.
    EXPECT_EQ(rule->hot_position, 0);
}

TEST(MenuSource, VersionOneFileHasNoMenuLevels) {
    const std::string source =
        "menu-file\nversion 1\nmenu 1\n  size 20 1\n  fill 1F\n  item 2 1 \"Go\"\n    type P\n  end\nend\n";
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(qkf_build_menu(source, &bytes, &error)) << error;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "\x05VER01");
    decoded_file f;
    mnu_decode(bytes.data(), bytes.size(), 1, 0, &f.d);
    ASSERT_EQ(f.d.menus.size(), 1u);
    // The decoder takes the version into account: had it looked for a menu level in this item, it
    // would have read past the item's data.
    EXPECT_FALSE(f.d.truncated);
    EXPECT_EQ(f.d.menus[0]->first->text, "Go");
}

TEST(MenuSource, RefusalsNameTheLine) {
    const std::string head = "menu-file\nmenu 1\n  size 20 3\n  fill 1F\n";
    const std::string item = "  item 2 1 \"Open\"\n";
    // Each source holds one mistake. In a window 20 wide, 20 characters from column 2 would end at
    // column 21; 19 end at 20 and fit, but leave no room for the mark of type M. A bad property is
    // reported on its own line. What shows only once the item is complete, such as a missing type
    // or a target that names no menu, is reported on the line where the item starts.
    struct {
        std::string source;
        int line;
        const char* words;
    } cases[] = {
        {"screen\n", 1, "starts with the line: menu-file"},
        {"menu-file\nmenu 0\n", 2, "1 to 255"},
        {head + "end\nmenu 1\n", 6, "already defined on line 2"},
        {head + "  item 1 1 \"Open\"\n", 5, "the item's column"},
        {head + "  item 2 4 \"Open\"\n", 5, "the item's row"},
        {head + "  item 2 1 \"" + std::string(20, 'x') + "\"\n    type P\n  end\nend\n", 5, "right edge"},
        {head + "  item 2 1 \"" + std::string(19, 'x') + "\"\n    type M\n    target \"1\"\n  end\nend\n", 5,
         "sub-menu mark"},
        {head + item + "    hot 5\n", 6, "hot-letter position"},
        {head + item + "    key \"a\"\n", 6, "upper case"},
        {head + item + "    key \"A B\"\n", 6, "no blank"},
        {head + item + "    key \"ABCD\"\n", 6, "1 to 3"},
        {head + item + "    key \"*A\"\n", 6, "begun with Alt"},
        {head + item + "    type I\n    key \"A\"\n  end\nend\n", 7, "type I"},
        {head + item + "    type M\n    target \"7\"\n  end\nend\n", 5, "names no menu"},
        {head + item + "    target \"a\\x00b\"\n", 6, "00h"},
        {head + "  item 2 1 \"a\\xFFb\"\n", 5, "00h and FFh"},
        {head + item + "  end\n", 5, "no type"},
        {head + item + "    colour 1E\n", 6, "unknown line in an item"},
        {head + "  text 1 1 1E \"x\"\n", 5, "items, not texts"},
        {head + "  item-attr 00\n", 5, "00 cannot be stored"},
        {"menu-file\nversion 1\nmenu 1\n  size 20 1\n  fill 1F\n" + item + "    type P\n    menu-level 1\n  end\nend\n",
         6, "version 1"},
        {"menu-file\ndate 79 1 0\n", 2, "inside the header window"},
        {"menu-file\nclock 70 9 0\n", 2, "header window's screen rectangle"},
        {"menu-file\nfooter-window 0\n  at 1 23\n  size 80 3\nend\nlocks 5 20 0\n", 6, "footer window"},
        {head + item, 5, "no end"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(qkf_build_menu(c.source, &bytes, &error)) << c.source;
        EXPECT_EQ(error.substr(0, error.find(':')), std::to_string(c.line)) << error << "\n" << c.source;
        EXPECT_NE(error.find(c.words), std::string::npos) << error;
    }
}

TEST(MenuSource, DumpReportsACutFile) {
    std::vector<uint8_t> bytes;
    std::string error, out;
    ASSERT_TRUE(qkf_build_menu(demo_source(), &bytes, &error)) << error;
    // The cuts fall inside the version string, at byte 20, in the middle and one byte before the
    // end. The last is the strictest: a single missing byte must not pass as a complete file.
    for (size_t cut : {size_t(3), size_t(20), bytes.size() / 2, bytes.size() - 1}) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        EXPECT_FALSE(qkf_dump_menu(part, &out, &error)) << cut;
    }
}

}  // namespace

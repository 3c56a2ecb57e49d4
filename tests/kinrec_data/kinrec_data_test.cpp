// KINREC's data files as the build leaves them: each source builds to the
// file in the build tree, dump then build gives the same bytes, and the
// files load through the library's readers with what the program needs.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/screen_files.h"
#include "base/video.h"
#include "base/windows.h"
#include "menus/manual_file.h"
#include "menus/manual_layout.h"
#include "menus/menu_engine.h"
#include "menus/menu_file.h"
#include "platform/dos_path.h"
#include "tests/support/scratch.h"
#include "tests/kinrec_data/test_support.h"
#include "tools/qkfile/kinds.h"

namespace {

std::vector<uint8_t> built(const std::string& name) {
    const std::string bytes = file_bytes(std::string(KINREC_DATA_DIR) + "/" + name);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string source_of(const std::string& name) {
    return file_bytes(std::string(KINREC_DATA_SOURCE_DIR) + "/" + name + ".src");
}

// The menu is built once qkfile knows menu files.
bool menus_built() { return qkf_kind_for("VOXA.MEN") != nullptr; }

// Every data file of the program.
std::vector<std::string> data_files() {
    std::vector<std::string> names = {"KINREC.QKW", "KINREC.QKH", "KINREC.MAN"};
    if (menus_built()) names.push_back("VOXA.MEN");
    return names;
}

TEST(KinrecData, EachSourceBuildsTheFileInTheBuildTreeAndSurvivesDumpAndBuild) {
    for (const std::string& name : data_files()) {
        SCOPED_TRACE(name);
        const qkf_kind* kind = qkf_kind_for(name);
        ASSERT_NE(kind, nullptr);
        std::vector<uint8_t> first, second;
        std::string error, dumped;
        ASSERT_TRUE(kind->build(source_of(name), &first, &error)) << error;
        EXPECT_EQ(first, built(name)) << "the build tree holds another file than its source gives";
        ASSERT_TRUE(kind->dump(first, &dumped, &error)) << error;
        ASSERT_TRUE(kind->build(dumped, &second, &error)) << error << "\n" << dumped;
        EXPECT_EQ(first, second);
    }
}

// The context-help box writes its hint for the manual on the bottom border.
bool has_manual_hint_room(const win_record* help) {
    return help != nullptr && help->border[0] != 0 &&
           std::strlen("\335F1-Online Manual\336") < static_cast<size_t>(help->width - 2);
}

// A 25-row headless screen of our own, and the build tree's data folder as
// drive D:, so that the screen files load by their DOS names.
class KinrecScreens : public ::testing::Test {
protected:
    void SetUp() override {
        static const std::string keys = test_support::program_file("qk-kinrec-keys", test_support::LASTING_KEY_SCRIPT);
        static const std::string dumps = test_support::program_dir("qk-kinrec-screens");
        setenv("QK_KEYS", keys.c_str(), 0);
        setenv("QK_SCREEN", dumps.c_str(), 0);
        screen.assign(80 * 25 * 2, 0);
        vid_setup_state(3, 80, 25, screen.data(), 0);
        win_setup_stack();
        dos_path_reset((std::string("C=/;D=") + KINREC_DATA_DIR).c_str());
    }
    void TearDown() override {
        win_close_all();
        dos_path_reset(nullptr);
    }
    void load(const char* name, scr_set* set) {
        *set = scr_set{};
        std::snprintf(set->file_path, sizeof set->file_path, "D:\\%s", name);
        ASSERT_EQ(scr_load_set(set), SCR_OK) << name;
        EXPECT_EQ(set->lines_needed, 25);
        EXPECT_EQ(set->background_window, nullptr) << "the menu file gives the status line";
    }
    static std::string cells(const win_record* w, int column, int row, int count) {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += static_cast<char>(w->cells[((row - 1) * w->width + column - 1 + i) * 2]);
        return s;
    }
    static bool on_screen(const win_record* w) {
        const int frame = w->border[0] != 0 ? 1 : 0;
        return w->x - frame >= 1 && w->y - frame >= 1 && w->x + w->width - 1 + frame <= 80 &&
               w->y + w->height - 1 + frame <= 25;
    }
    std::vector<uint8_t> screen;
};

TEST_F(KinrecScreens, RecordScreenHoldsTheSixRowsOfBothFields) {
    scr_set set;
    load("KINREC.QKW", &set);
    const win_record* page = scr_window(&set, 1);  // the file's screen page
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(on_screen(page));
    // First name at column 1 (20 places), birth date at column 23
    // ("##/##/##", 8 places), on rows 3 to 8: the window must hold them.
    EXPECT_GE(page->width, 23 + 8 - 1);
    EXPECT_GE(page->height, 3 + 6 - 1);
    EXPECT_EQ(cells(page, 1, 1, 10), "First Name");
    EXPECT_EQ(cells(page, 23, 1, 10), "Birth Date");
    // The program writes the records; the rows are left blank for them.
    for (int row = 3; row <= 8; ++row)
        EXPECT_EQ(cells(page, 1, row, page->width), std::string(page->width, ' ')) << "row " << row;
    scr_free_set(&set);
}

TEST_F(KinrecScreens, EachFieldHasAHelpWindowWithRoomForTheManualHint) {
    scr_set set;
    load("KINREC.QKH", &set);
    const struct {
        int window;
        const char* title;
    } fields[] = {{1, " First Name "}, {2, " Birth Date "}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.title);
        const win_record* help = scr_window(&set, f.window);
        ASSERT_NE(help, nullptr);
        EXPECT_STREQ(help->title, f.title);
        EXPECT_TRUE(has_manual_hint_room(help)) << "the manual's hint is written on the bottom border";
        EXPECT_TRUE(on_screen(help));
    }
    scr_free_set(&set);
}

TEST_F(KinrecScreens, MenuCarriesEveryCommandOnceWithItsLevelHotLetterAndHelp) {
    if (!menus_built()) GTEST_SKIP() << "qkfile does not build menu files yet";
    mnu_context ctx;
    ctx.path = "D:\\VOXA.MEN";
    mnu_load(&ctx, 0, 0, 0);
    ASSERT_NE(ctx.current_menu, nullptr);
    const mnu_menu* main = ctx.menus[1];
    ASSERT_EQ(ctx.current_menu, main) << "menu 1 is the main menu";
    ASSERT_NE(ctx.header, nullptr);
    ASSERT_NE(ctx.footer, nullptr);
    // The loader switches off a status field outside its window.
    for (const mnu_status_field* f : {&ctx.date_field, &ctx.clock_field, &ctx.path_field, &ctx.lock_field})
        EXPECT_NE(f->column, 0);

    // Type, target, level: browsing is open to all, changes need a level.
    const struct {
        char type;
        const char* target;
        int level;
    } commands[] = {
        {'P', "1", 0}, {'P', "2", 0}, {'P', "3", 0}, {'P', "4", 0}, {'P', "5", 0},  {'P', "6", 1},
        {'P', "7", 1}, {'P', "8", 1}, {'P', "9", 3}, {'P', "12", 0}, {'P', "13", 0}, {'Q', "", 0},
    };
    std::map<std::string, const mnu_item*> by_command;
    std::set<char> hot_letters;
    std::vector<const mnu_item*> ring;
    const mnu_item* item = main->first;
    do {
        ring.push_back(item);
        const std::string command = std::string(1, item->type) + item->target;
        EXPECT_EQ(by_command.count(command), 0u) << command << " twice";
        by_command[command] = item;
        const char hot = static_cast<char>(std::toupper(static_cast<unsigned char>(mnu_hot_letter(item))));
        EXPECT_NE(hot, 0) << item->text;
        EXPECT_TRUE(hot_letters.insert(hot).second) << "hot letter " << hot << " twice";
        EXPECT_EQ(std::string(item->key_code), "   ") << "keys of their own would shadow the command keys";
        EXPECT_TRUE(has_manual_hint_room(item->help_window)) << item->text;
        item = item->next;
    } while (item != main->first);
    EXPECT_EQ(ring.size(), std::size(commands));
    for (const auto& c : commands) {
        const std::string command = std::string(1, c.type) + c.target;
        ASSERT_EQ(by_command.count(command), 1u) << command;
        EXPECT_EQ(by_command[command]->security, c.level) << command;
    }

    // A bar on the last row laid out as the layout step lays a bar out, so
    // that four steps bring back the menu as it was: the first item at
    // column 2, two blank columns between items, one row high.
    EXPECT_NE(main->bar, 0);
    EXPECT_EQ(main->x, 1);
    EXPECT_EQ(main->y, 25);
    EXPECT_EQ(main->height, 1);
    EXPECT_EQ(main->border[0], 0);
    int column = 2;
    for (const mnu_item* i : ring) {
        EXPECT_EQ(i->column, column) << i->text;
        EXPECT_EQ(i->row, 1) << i->text;
        column += static_cast<int>(i->text.size()) + 2;
    }
    EXPECT_EQ(main->width, column - 2);
    mnu_free(&ctx);
}

// The manual's texts as the viewer reads them.
struct manual_text {
    man_file m;
    std::vector<std::vector<std::string>> lines;  // [page] text lines
    std::vector<std::string> xrefs;              // [page]
    std::set<std::string> terms;
    std::vector<std::string> sections;
};

manual_text read_manual() {
    manual_text t;
    std::string why;
    EXPECT_TRUE(man_parse(built("KINREC.MAN"), &t.m, &why)) << why;
    t.lines.resize(t.m.pages + 1);
    t.xrefs.resize(t.m.pages + 1);
    for (int p = 1; p <= t.m.pages; ++p) {
        const std::vector<man_string> strings = man_page_strings(t.m, p);
        for (size_t i = 0; i + 1 < strings.size(); ++i) t.lines[p].push_back(man_string_text(t.m, strings[i]));
        if (!strings.empty()) t.xrefs[p] = man_string_text(t.m, strings.back());
    }
    for (uint32_t pos = t.m.overview_offset; pos < t.m.index_offset;) {
        man_string f[3];
        for (man_string& s : f) {
            EXPECT_TRUE(man_string_at(t.m, pos, t.m.index_offset, &s));
            pos = s.offset + s.length;
        }
        t.sections.push_back(man_string_text(t.m, f[1]));
    }
    for (uint32_t pos = t.m.index_offset; pos < t.m.image.size();) {
        man_string s;
        EXPECT_TRUE(man_string_at(t.m, pos, static_cast<uint32_t>(t.m.image.size()), &s));
        pos = s.offset + s.length;
        const std::string entry = man_string_text(t.m, s);
        t.terms.insert(entry.substr(0, entry.find(',')));
    }
    return t;
}

TEST(KinrecManual, LoadsWithChaptersOverviewAndIndex) {
    const manual_text t = read_manual();
    ASSERT_GT(t.m.pages, 0);
    EXPECT_NE(t.m.title.find("KINREC"), std::string::npos);
    EXPECT_GE(t.m.chapters, 4);
    EXPECT_EQ(t.m.chapter_pages[1], 1) << "no page stands before the first chapter";
    EXPECT_GE(t.sections.size(), static_cast<size_t>(t.m.chapters));
    EXPECT_FALSE(t.terms.empty());
    for (int p = 1; p <= t.m.pages; ++p) {
        // A page fits the text window of a 25-row screen without scrolling.
        EXPECT_LE(t.lines[p].size(), 20u) << "page " << p;
        // A cross reference leads somewhere: the viewer looks it up in the index.
        std::istringstream topics(t.xrefs[p]);
        std::string topic;
        while (std::getline(topics, topic, MAN_XREF_SEPARATOR))
            EXPECT_EQ(t.terms.count(topic), 1u) << "page " << p << " refers to \"" << topic << "\", no index term";
    }
}

// The text window of a 25-row, 80-column screen.
constexpr int MAN_ROWS = 25 - 5, MAN_COLUMNS = 80 - 2;

TEST(KinrecManual, OverviewShowsEverySectionOnOneScreen) {
    const manual_text t = read_manual();
    const man_screen_table table = man_overview_table(t.m, MAN_ROWS, MAN_COLUMNS);
    ASSERT_GE(table.count, 1);
    const man_overview_screen first = man_overview_layout(t.m, table.start[1], MAN_ROWS, MAN_COLUMNS);
    int leading = 0;
    for (int page : first.pages)
        if (page != 0) ++leading;
    EXPECT_EQ(static_cast<size_t>(leading), t.sections.size());
}

// The viewer looks a cross reference up as the index view's search text:
// walking the index screens it takes the first entry at or after the text,
// so each topic must land on the term of its own name, not on a shorter
// term it begins with.
TEST(KinrecManual, EveryCrossReferenceFindsItsOwnIndexEntry) {
    const manual_text t = read_manual();
    const man_screen_table table = man_index_table(t.m, MAN_ROWS, MAN_COLUMNS);
    ASSERT_GE(table.count, 1);
    std::set<std::string> topics;
    for (const std::string& list : t.xrefs) {
        std::istringstream in(list);
        std::string topic;
        while (std::getline(in, topic, MAN_XREF_SEPARATOR)) topics.insert(topic);
    }
    ASSERT_FALSE(topics.empty());
    for (const std::string& topic : topics) {
        std::string found;
        for (int p = 1; p <= table.count && found.empty(); ++p) {
            const man_index_screen screen =
                man_index_layout(t.m, table.start[p], MAN_ROWS, MAN_COLUMNS, table.heading_before[p]);
            const int i = man_index_find(screen, topic);
            if (i < 0) continue;
            const man_index_entry& e = screen.entries[static_cast<size_t>(i)];
            found = screen.rows[e.column][static_cast<size_t>(e.row)].text;
        }
        EXPECT_EQ(found.substr(0, topic.size() + 1), topic + ",") << "\"" << topic << "\" finds " << found;
    }
}

TEST(KinrecManual, ExplainsTheKeysAndTheMessages) {
    const manual_text t = read_manual();
    std::string all;
    for (const auto& page : t.lines)
        for (const std::string& line : page) all += line + " ";
    // Lines are wrapped: compare with the blanks run together.
    std::string text;
    for (char c : all)
        if (c != ' ' || (!text.empty() && text.back() != ' ')) text += c;
    const char* const told[] = {
        "Ins", "Ctrl-C", "Ctrl-Enter", "Del", "Alt-S", "Alt-X", "Alt-V", "Home", "End", "Ctrl-PgDn",
        "F10", "Esc", "F1",
        "Key Already Exists. Please Re-Edit",
        "Record In Use By Another User",
        "Unable to Lock Status Record - Delete Record Aborted",
        "I'm Afraid Someone Else On The System Just Deleted Your Record",
        "Please enter family member's first name.",
        "Confirm Deletion of This Record [Y/Esc]",
        "Exact Match Not Found",
        "Quit Database (Y/N)?",
        "Maximum Number of Records Reached, Cannot Add Any More",
        "Index File mismatch",
        "Bad Index File, Cannot Delete Record",
        "Complications Locking Index",
        "Cannot Open or Create All Files Needed By The System",
        "You have supplied an invalid path",
        "You Must enter the system via a menu",
        "All Items Are Protected - You MUST Log On, (Alt-L), OR Quit, (Alt-X)",
    };
    for (const char* words : told) EXPECT_NE(text.find(words), std::string::npos) << words;
}

}  // namespace

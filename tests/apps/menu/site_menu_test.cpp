// The site menu OFFICE.MEN and its manual OFFICE.MAN as built from their
// sources: every program of the suite has its item at a level that fits a
// practice, hot letters and key codes are unambiguous, and the manual loads.
#include <set>

#include "menus/manual_file.h"
#include "tests/apps/menu/zn_fixture.h"
#include "tools/sample_operators/sample_operators.h"

namespace zn_test {
namespace {

struct decoded_site_menu {
    mnu_decoded d;
    ~decoded_site_menu() {
        for (mnu_menu* m : d.menus) mnu_free_menu(m);
    }
    const mnu_menu* menu(int n) const {
        for (const mnu_menu* m : d.menus) {
            if (m->number == n) return m;
        }
        return nullptr;
    }
};

std::vector<const mnu_item*> items_of(const mnu_menu* m) {
    std::vector<const mnu_item*> out;
    if (m == nullptr || m->first == nullptr) return out;
    const mnu_item* it = m->first;
    do {
        out.push_back(it);
        it = it->next;
    } while (it != m->first);
    return out;
}

TEST(SiteMenu, EveryProgramHasItsItemAtItsLevel) {
    const std::string bytes = read_file(std::string(ZN_DATA_DIR) + "/OFFICE.MEN");
    ASSERT_FALSE(bytes.empty());
    decoded_site_menu site;
    mnu_decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0, 0, &site.d);
    ASSERT_FALSE(site.d.truncated);
    struct {
        int menu;
        const char* text;
        char type;
        const char* target;
        int level;
    } expected[] = {
        {1, "Family Members", 'B', "KINREC", 0},  {1, "Reports", 'M', "2", 0},
        {1, "Mend Damaged Files", 'M', "3", 9},   {1, "Operator Passwords", 'U', "", 9},
        {1, "Display Colours", 'B', "QKATTR", 1}, {1, "DOS Shell", 'O', "", 9},
        {1, "Log On", 'L', "", 0},                {1, "Quit", 'Q', "", 0},
        {2, "Overpaid Accounts", 'B', "OVERPAID", 0}, {2, "Overdue Services", 'B', "OVERDUE", 0},
        {2, "Account Statements", 'B', "STATMENT", 0}, {2, "Providers and Balances", 'B', "TARNOPEL", 0},
        {2, "Balances Due List", 'B', "DUELIST", 0}, {2, "Deductibles Met", 'B', "DEDUCTS", 0},
        {3, "Patient Files", 'B', "PATFIX", 9},   {3, "Doctor Files", 'B', "DOCFIX", 9},
        {3, "Family Member Files", 'B', "KINFIX", 9},
    };
    std::set<std::string> key_codes;
    for (int n = 1; n <= 3; ++n) {
        std::set<char> letters;
        for (const mnu_item* it : items_of(site.menu(n))) {
            const char hot = mnu_hot_letter(it);
            EXPECT_TRUE(letters.insert(hot).second) << "hot letter " << hot << " twice in menu " << n;
            if (!mnu_key_code_blank(it)) {
                EXPECT_TRUE(key_codes.insert(it->key_code).second) << it->key_code;
            }
        }
    }
    for (const auto& e : expected) {
        bool found = false;
        for (const mnu_item* it : items_of(site.menu(e.menu))) {
            if (it->text != e.text) continue;
            found = true;
            EXPECT_EQ(it->type, e.type) << e.text;
            EXPECT_EQ(it->target, e.target) << e.text;
            EXPECT_EQ(it->security, e.level) << e.text;
        }
        EXPECT_TRUE(found) << e.text;
    }
}

TEST(SiteMenu, TheManualLoads) {
    const std::string bytes = read_file(std::string(ZN_DATA_DIR) + "/OFFICE.MAN");
    man_file manual;
    std::string why;
    ASSERT_TRUE(man_parse(std::vector<uint8_t>(bytes.begin(), bytes.end()), &manual, &why)) << why;
    EXPECT_GE(manual.chapters, 3);
    EXPECT_GE(manual.pages, 6);
    EXPECT_NE(manual.title.find("Menu"), std::string::npos);
}

// The hot keys the manual names reach their items from the main menu.
TEST_F(ZnRun, TheSiteMenusHotKeysReachTheirPrograms) {
    write_file(data_dir() + "/OFFICE.MEN", read_file(std::string(ZN_DATA_DIR) + "/OFFICE.MEN"));
    struct {
        const char* keys;
        const char* program;
    } cases[] = {{"<Alt-F>", "KINREC"}, {"<Alt-R>O", "OVERPAID"}, {"<Alt-R>V", "OVERDUE"},
                 {"<Alt-R>A", "STATMENT"}, {"<Alt-R>P", "TARNOPEL"}, {"<Alt-R>B", "DUELIST"},
                 {"<Alt-R>D", "DEDUCTS"}};
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.keys), 99) << c.keys;
        EXPECT_EQ(note().wanted_program, c.program) << c.keys;
    }
}

// The sample run's operators (written beside ZN by its tool) on the site
// menu: each logs on and finds open the items of its level and no others;
// Alt-U tells nobody logged on to log on, starts QK_PASW at once below
// level 9 (where it keeps an operator to their own password) and asks
// level 9 what to update.
TEST_F(ZnRun, TheSampleOperatorsFindTheItemsOfTheirLevelOpen) {
    write_file(data_dir() + "/OFFICE.MEN", read_file(std::string(ZN_DATA_DIR) + "/OFFICE.MEN"));
    ASSERT_EQ(std::system(("'" + std::string(SAMPLE_OPERATORS_TOOL) + "' '" + dir_ + "/bin' >/dev/null").c_str()), 0);
    ::mkdir((dir_ + "/progs").c_str(), 0700);
    write_file(dir_ + "/progs/QK_PASW", "#!/bin/sh\n");
    ::chmod((dir_ + "/progs/QK_PASW").c_str(), 0700);
    const std::vector<std::string> items = {"Family Members", "Reports", "Mend Damaged Files", "Operator Passwords",
                                            "Display Colours", "DOS Shell", "Log On", "Quit"};
    struct {
        const char* name;  // "": nobody logs on
        const char* password;
        std::set<std::string> closed;
        int alt_u;  // ZN's exit code after Alt-U
        const char* after_alt_u;  // the keys after it (Alt-U drops one typed ahead)
        const char* shown_after;
    } cases[] = {
        {"", "", {"Mend Damaged Files", "Operator Passwords", "Display Colours", "DOS Shell"}, 3, "",
         "You must have Logged On"},
        {"RECEPT", "WELCOME", {"Mend Damaged Files", "Operator Passwords", "DOS Shell"}, 99, "", ""},
        {"BOOKS", "ledger", {"Mend Damaged Files", "Operator Passwords", "DOS Shell"}, 99, "", ""},
        {"MANAGER", "PRACTICE", {}, 3, "x", "1-Update Password Database, 2-Update Master"},
    };
    ASSERT_EQ(std::size(cases), std::size(SAMPLE_OPERATORS) + 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.name != '\0' ? c.name : "nobody");
        if (*c.name != '\0') {
            bool sample = false;
            for (const sample_operator& o : SAMPLE_OPERATORS) sample = sample || std::string(o.name) == c.name;
            EXPECT_TRUE(sample) << "one of the sample's operators";
        }
        run_options o;
        o.level = 0;
        o.args = {"OFFICE"};
        o.env = {"QKPATH=" + dos_form(dir_ + "/progs")};
        // The logon's search reads a key typed ahead: the next one comes
        // later, once the menu is back.
        const std::string logon =
            *c.name != '\0' ? std::string("<Alt-L>") + c.name + "<Enter>" + c.password + "<Enter><Wait 100>" : "";
        ASSERT_EQ(run(logon + "<Home><Dump menu><Alt-U>" + c.after_alt_u + "<Dump after>", o), c.alt_u);
        const std::vector<std::string> rows = screen("menu");
        for (const std::string& item : items) {
            int row = 0, column = 0;
            for (size_t r = 0; r < rows.size() && row == 0; ++r) {
                const size_t at = rows[r].find("║ " + item);
                if (at != std::string::npos) {
                    row = int(r) + 1;
                    // Columns count cells: the row's text before the item
                    // is one cell a character.
                    column = 0;
                    for (size_t i = 0; i < at; ++i) column += (uint8_t(rows[r][i]) & 0xC0) != 0x80;
                    column += 4;  // the border, the blank, the hot letter, then the item's next cell
                }
            }
            ASSERT_NE(row, 0) << item;
            const std::string attr = attr_at("menu", column, row);
            const bool open = attr != "17";
            EXPECT_EQ(open, c.closed.count(item) == 0) << item << " in " << attr;
        }
        if (c.alt_u == 99) {
            EXPECT_EQ(handed_program(), dos_form(dir_ + "/progs") + "\\QK_PASW");
        } else {
            EXPECT_TRUE(contains(screen("after"), c.shown_after)) << read_file(out_dir() + "/after.txt");
        }
    }
}

} // namespace
} // namespace zn_test

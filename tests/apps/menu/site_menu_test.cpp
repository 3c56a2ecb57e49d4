// The site menu OFFICE.MEN and its manual OFFICE.MAN as built from their
// sources: every program of the suite has its item at a level that fits a
// practice, hot letters and key codes are unambiguous, and the manual loads.
#include <set>

#include "menus/manual_file.h"
#include "tests/apps/menu/zn_fixture.h"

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

} // namespace
} // namespace zn_test

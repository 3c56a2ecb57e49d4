#include "apps/reports/common/page_output.h"

#include <string>

#include "apps/reports/common/file_set.h"
#include "forms/output_device.h"

namespace {

bool g_gathering = false;
// The page's bytes so far; its capacity is kept from page to page.
std::string g_page;

}  // namespace

void rpt_begin_page_output() {
    g_page.clear();
    g_gathering = true;
}

void rpt_end_page_output() {
    g_gathering = false;
    if (!g_page.empty() && dev_print_status == DEV_STATUS_OK)
        dev_write_bytes(rpt_output_handle, g_page.data(), g_page.size(), false);
    g_page.clear();
}

void rpt_output(const char* bytes, size_t length, bool add_newline) {
    // A write of no bytes would cut a file short where it stands.
    if (dev_print_status != DEV_STATUS_OK || (length == 0 && !add_newline)) return;
    if (!g_gathering) {
        dev_write_bytes(rpt_output_handle, bytes, length, add_newline);
        return;
    }
    g_page.append(bytes, length);
    if (add_newline) g_page += "\r\n";
}

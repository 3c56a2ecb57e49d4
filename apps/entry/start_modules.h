// The start of every library module the program uses, in its order.
#pragma once

void app_start_modules();

#include "capture/telegram.h"
// Placeholder until the telegram capture lands: the line is dropped.
void sendTelegram(char*) {}
bool cutTelegram(PassState&) { return false; }

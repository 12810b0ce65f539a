#include "capture/chat.h"
// Placeholder until the chat capture lands.
bool cutChat(PassState&) { return false; }

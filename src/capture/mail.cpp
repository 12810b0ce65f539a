#include "capture/mail.h"
// Placeholder until the mail captures land.
bool cutMail(PassState&) { return false; }
bool cutSendMail(PassState&) { return false; }

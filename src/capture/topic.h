// Topics: the text after a "Subject: " line, cut into topics.log.
#pragma once
#include "scan/pass_state.h"

/// Entered with the "Subject: " line in currentLine. True when the log ended.
bool cutTopic(PassState& pass);

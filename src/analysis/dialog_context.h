#pragma once
// The dialogue context of a script tab: which NPC speaks its dialogues and with which voices.

#include <QString>

namespace vx {

struct TDialog {
    QString NPC;        // instance name of the NPC
    QString NPCName;    // the NPC's name as the game shows it
    QString NPCVoice;
    QString HeroVoice;
};

}  // namespace vx

// The count of the player's departures from the program.
#include "platform/services/attention.h"

namespace cubi {
namespace {
unsigned g_leaves = 0;
bool g_away = false;
}  // namespace

void Attention::NoteLeft() {
    // Minimising a focused window reports both; one departure is enough.
    if (g_away) return;
    g_away = true;
    ++g_leaves;
}

void Attention::NoteReturned() {
    g_away = false;
}

unsigned Attention::leaveCount() {
    return g_leaves;
}

bool Attention::away() {
    return g_away;
}

}  // namespace cubi

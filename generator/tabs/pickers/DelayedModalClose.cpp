#include "generator/tabs/pickers/DelayedModalClose.h"

namespace TessarinKovo
{
void DelayedModalClose::timerCallback()
{
    stopTimer();
    // A picker closed by other means meanwhile must not be closed a second time.
    if (owner != nullptr && owner->isCurrentlyModal (false))
        owner->exitModalState (-1);
}
} // namespace TessarinKovo

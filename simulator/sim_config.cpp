// How the simulated chip executes configuration tables.

#include "simulator/sim_controller.h"

namespace sim {

uint8_t SimController::executeConfigCommand(const Sector&, Sector&)
{
    return 0x01;   // not supported yet
}

}  // namespace sim

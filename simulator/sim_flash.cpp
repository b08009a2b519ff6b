// The simulated chip's flash chips behind its SPI pass-through.

#include "simulator/sim_controller.h"

namespace sim {

uint8_t SimController::executeFlashCommand(const Sector&, Sector&)
{
    return 0x01;   // not supported yet
}

}  // namespace sim

/*
 * Both methods have empty bodies, so calling them changes no reading.
 */
#include "LoudnessMeter.h"

void LoudnessMeter::prepare (double) {}
void LoudnessMeter::process (const float*, const float*, int) noexcept {}

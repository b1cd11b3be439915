#pragma once

namespace zova {

// Small numbers that stand for a synchronisation object in error texts.
unsigned NextSyncHandle();

}  // namespace zova

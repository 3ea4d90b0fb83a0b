// The entry point of the MPI module (swaylab-sweep-mpi.so).
#include "MpiModule.h"
#include "MpiTransport.h"

extern "C" swaylab::TSweepTransport* SwaylabSweepMpiTransport(int* argc, char*** argv) {
  return new swaylab::TMpiTransport(*argc, *argv);
}

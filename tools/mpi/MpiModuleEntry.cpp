// The entry point of the MPI module (swaylab-mpi.so).
#include "MpiModule.h"
#include "MpiTransport.h"

extern "C" swaylab::TProcessTransport* SwaylabMpiTransport(int* argc, char*** argv) {
  return new swaylab::TMpiTransport(*argc, *argv);
}

#pragma once
// Hands a writer on as its own class when it is one of the two concrete writers, so that code templated on
// the writer (a network state's field visits) calls their final operations directly instead of through the
// interface once per field. Any other writer goes on as the interface; what is written is the same.

#include "netcode/io/DataWriteMeasurer.h"
#include "netcode/io/DataWriter.h"
#include "netcode/io/IDataWriter.h"

namespace vireo {

template <class F>
void WithConcreteWriter(IDataWriter& writer, F&& write) {
    switch (writer.ConcreteClass()) {
        case IDataWriter::Concrete::Bytes:
            write(static_cast<DataWriter&>(writer));
            return;
        case IDataWriter::Concrete::Measurer:
            write(static_cast<DataWriteMeasurer&>(writer));
            return;
        case IDataWriter::Concrete::Other:
            break;
    }
    write(writer);
}

}  // namespace vireo

// The three standard streams, kept open.
#pragma once

// Opens /dev/null on each of standard input, output and error that is
// closed, so that no file the program opens takes their place. Called first.
void keepStandardStreamsOpen();

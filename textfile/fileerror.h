#pragma once

#include <QString>

// What went wrong with a file, as a value: the front ends word it, each in its own way.
namespace TextFile {

struct FileError
{
    enum class Step { Open, Read, Write };
    enum class Reason {
        System,          // the system's error number says why
        Folder,          // the name leads to a folder
        NamedPipe,       // ... a named pipe, where only a regular file may be
        Socket,          // ... a socket
        CharacterDevice, // ... a character device
        BlockDevice,     // ... a block device
        OtherType,       // ... something else that is not a regular file
        TooLarge,        // larger than a whole-file load takes
        OutOfMemory,     // larger than memory holds
        Unrepresentable, // the text holds a character no file can hold
        Changed,         // the file changed while it was read
    };

    Step step = Step::Open;
    QString fileName;
    Reason reason = Reason::System;
    int systemError = 0; // errno, for Reason::System

    friend bool operator==(const FileError &, const FileError &) = default;
};

// A failure the system's error number explains.
inline FileError systemFailure(FileError::Step step, const QString &fileName, int error)
{
    return {step, fileName, FileError::Reason::System, error};
}

} // namespace TextFile

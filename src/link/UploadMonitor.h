#pragma once

class CBulkUpload;

// Which view draws an upload's progress.
enum class UploadMode : int { Picture = 0, Font = 1 };

// Watches the payload phase of a bulk upload: the progress dialog in the desktop
// program, a text bar in the command-line tool, a recorder in the tests.
class IUploadMonitor {
public:
    virtual ~IUploadMonitor() = default;

    // Runs on the link's thread while the worker writes. Lets the worker go with
    // job.Resume(), may pause it or ask it to abort, and returns once
    // job.IsFinished(); a job still running on return is aborted.
    virtual void Watch(CBulkUpload& job) = 0;

    // Runs on the worker thread after every write (sent counts every byte so far);
    // the worker writes its next chunk only after this returns.
    virtual void Progress(UploadMode mode, int total, int sent) = 0;

    // The terminal's mode changed before a font upload; lets the main window show it.
    virtual void RepaintMainWindow() {}
};

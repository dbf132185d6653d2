#pragma once
// Where the data folder is not a plain disk, the latest writes need one more step to
// last: in the browser the folder lives in memory and is copied to the page's
// IndexedDB storage. Called after every completed save; the copy runs in the
// background and a new request during a copy starts one more afterwards.
// On the desktop a save is durable once its fsync returns, so this does nothing there.
namespace engine {

void SyncDataDir();

}  // namespace engine

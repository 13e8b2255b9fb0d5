/** The update manifest on the update server, whose host is fixed when the interface is built. */
export const updateManifestUrl = `http://${__PAPYRA_UPDATE_HOST__}/papyra.json`;

export const updateProgressEvent = "update-download-progress";

/** Local-storage key of the version the user chose to skip. */
export const skippedVersionKey = "papyra:skippedUpdateVersion";

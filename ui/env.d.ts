/** Host name of the update server, fixed at build time. */
declare const __PAPYRA_UPDATE_HOST__: string;

// Pictures served as they are from the interface root.
export const brandMarkImage = "/0.png";
export const loginBackgroundImage = "/back.png";

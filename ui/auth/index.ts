export { isSessionAuthenticated, setSessionAuthenticated } from "./authSession";
export { ChangePasswordModal } from "./ChangePasswordModal";
export { LoginScreen } from "./LoginScreen";

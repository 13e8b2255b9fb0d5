import type { InputHTMLAttributes } from "react";

export interface FormFieldProps extends InputHTMLAttributes<HTMLInputElement> {
  label: string;
}

/** A labelled input of the login and account forms; every other prop goes to the input. */
export function FormField({ label, ...input }: FormFieldProps) {
  return (
    <label className="login-field">
      <span>{label}</span>
      <input {...input} />
    </label>
  );
}
